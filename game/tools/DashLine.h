#pragma once
// DashLine: the scrolling dashed aiming line of the laser and the spray.
// Dash i of the line renderers covers 0.125 × (2i − 2 + move) to
// 0.125 × (2i − 1 + move) units from the line's start towards its end, so
// the pattern creeps forward as `move` grows and wraps seamlessly after one
// period (move 2).
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

namespace Velmora::DashLine {

inline constexpr float DashLength = 0.125f;

/// Clears every line; when `draw`, gives each its two points.
void Update(const std::vector<engine::Ref<engine::LineRenderer>>& lines, const engine::GameObject* begin,
            const engine::GameObject* end, float move, bool draw);
/// move + dt × speed, back to 0 once above `distance`.
[[nodiscard]] float Advance(float move, float dt, float speed, float distance);

}  // namespace Velmora::DashLine
