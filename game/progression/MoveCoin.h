#pragma once
// MoveCoin: one coin that flies from the clear screen to the HUD's coin
// icon: a short burst to a random side, then straight to the icon, a tap of
// vibration, and it is gone.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace Velmora {

class MoveCoin : public engine::Behaviour {
 public:
  static constexpr float BurstDistance = 200.0f;
  static constexpr float BurstDuration = 0.125f;
  static constexpr float FlyDuration = 0.5f;

  engine::Ref<engine::RectTransform> _RectTransform;
  /// Where the coin lands: the HUD's coin icon.
  engine::Ref<engine::Transform> _MoveEndPositionObject;

  /// Plays the flight; the coin destroys itself when it lands.
  engine::Sequence Move();
};

}  // namespace Velmora
