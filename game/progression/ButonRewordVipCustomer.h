#pragma once
// ButonRewordVipCustomer: the "serve the VIP" button (through a rewarded
// ad); fades in and pulses.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace Velmora {

class ButonRewordVipCustomer : public engine::Behaviour {
 public:
  static constexpr float FadeDuration = 1.0f;

  engine::Ref<engine::CanvasGroup> _CanvasGroup;

  /// Alpha 0, activate, fade to 1 over 1 s (InQuart); then, if active in
  /// the scene, the ShowStrongTypeB pulse.
  engine::Sequence FadeIn();
  /// Activates the button and starts its pulse.
  engine::Sequence Show();
  /// The ShowStrongTypeB pulse of the button.
  engine::Routine ShowStrong();

 private:
  engine::RoutineHandle pulse_;
};

}  // namespace Velmora
