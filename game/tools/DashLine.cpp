/*
 * Lays dashes along the line from begin to end and shifts them by a phase that the caller keeps.
 */
#include "game/tools/DashLine.h"

#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"

namespace Velmora::DashLine {

void Update(const std::vector<engine::Ref<engine::LineRenderer>>& lines, const engine::GameObject* begin,
            const engine::GameObject* end, float move, bool draw) {
  engine::Vector3 from{0}, u{0};
  if (begin != nullptr && end != nullptr) {
    from = begin->transform().position();
    const engine::Vector3 d = end->transform().position() - from;
    const float length = glm::length(d);
    // With no end, or both points together, u stays zero and the dashes shrink to a point.
    if (length > 1e-5f) u = d / length;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    engine::LineRenderer* line = lines[i].get();
    if (line == nullptr) continue;
    line->set_positionCount(0);
    if (!draw || begin == nullptr) continue;
    const float k = static_cast<float>(i);
    line->set_positionCount(2);
    // With move 0, dash 1 runs from 0 to 1 dash length and dash 2 from 2 to 3, leaving gaps of
    // one; dash 0 starts two lengths behind begin.
    line->SetPosition(0, from + u * (DashLength * (2 * k - 2 + move)));
    line->SetPosition(1, from + u * (DashLength * (2 * k - 1 + move)));
  }
}

float Advance(float move, float dt, float speed, float distance) {
  move += dt * speed;
  // Restarts at 0 and drops the overshoot.
  return move > distance ? 0.0f : move;
}

}  // namespace Velmora::DashLine
