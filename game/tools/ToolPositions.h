#pragma once
// ToolPositions: the remembered start positions of the six tools, so each
// tool step begins with its tool where the scene first put it.
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

namespace Velmora {

class Earpick;

class ToolPositions {
 public:
  /// Tool object and its recorded world position, in recording order.
  std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Vector3>> Positions;

  [[nodiscard]] static ToolPositions Create() { return {}; }
  /// Records the six tools (swab, cutter, laser, drill, tweezers, spray).
  /// Meant to run once: a tool recorded already is refused with an error
  /// logged, and keeps its first position.
  void Init(const Earpick& earpick);
  /// Records (or re-records) the object's current world position.
  void SetPosition(engine::GameObject& toolObject);
  /// The recorded position; the object's current one when never recorded.
  [[nodiscard]] engine::Vector3 GetPosition(const engine::GameObject& toolObject) const;
  [[nodiscard]] bool Contains(const engine::GameObject& toolObject) const;

 private:
  void Add(engine::GameObject& toolObject);
};

}  // namespace Velmora
