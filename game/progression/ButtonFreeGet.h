#pragma once
// ButtonFreeGet: the "take it for free" button of the clinic-room item
// reveal. Fades in, pulses, and only then lets the screen (the SkinGetUI
// above it) accept the free take.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace Velmora {

class ButtonFreeGet : public engine::Behaviour {
 public:
  static constexpr float FadeDuration = 1.0f;

  engine::Ref<engine::CanvasGroup> _CanvasGroup;

  /// Alpha 0, activate, fade to 1 over 1 s (InQuart); then, if active in
  /// the scene, the ShowStrong pulse and the screen's FreeGetTapable.
  engine::Sequence FadeIn();

 private:
  engine::RoutineHandle pulse_;
};

}  // namespace Velmora
