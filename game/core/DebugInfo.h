#pragma once
// DebugInfo: development overlay with the tool's pose, the controller's
// distance and the last input, and buttons that nudge the tool.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

namespace Velmora {

class Earpick;

class DebugInfo : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> EarPickTransformInfo;
  engine::Ref<Velmora::Earpick> EarPick;

  void Update() override;
  void MoveUp();
  void MoveDown();
  void MoveForward();
  void MoveBack();
  /// A short test stroke of the tool.
  void Move();
};

}  // namespace Velmora
