#pragma once
// TapToContinue: the "tap to continue" prompt. It fades in, then pulses
// gently; once it is fully in, the reveal it belongs to takes the tap.
#include <functional>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace Velmora {

class TapToContinue : public engine::Behaviour {
 public:
  static constexpr float FadeDuration = 1.0f;

  engine::Ref<engine::CanvasGroup> _CanvasGroup;

  /// Fades in, starts the ShowStrong pulse and then calls `onShown`.
  engine::Sequence FadeIn(std::function<void()> onShown = {});
  void Hide();

 private:
  engine::RoutineHandle pulse_;
};

}  // namespace Velmora
