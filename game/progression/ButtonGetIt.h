#pragma once
// ButtonGetIt: the "take it" button of the reveal screens (a new tool, a
// tool skin, a clinic-room item). Fades in, then pulses.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace Velmora {

class ButtonGetIt : public engine::Behaviour {
 public:
  static constexpr float FadeDuration = 1.0f;

  engine::Ref<engine::CanvasGroup> _CanvasGroup;

  /// Alpha 0, activate, fade to 1 over 1 s (InQuart); then, if active in
  /// the scene, the ShowStrongTypeC pulse.
  engine::Sequence FadeIn();

 private:
  engine::RoutineHandle pulse_;
};

}  // namespace Velmora
