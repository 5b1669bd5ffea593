#pragma once
// ButtonGetRewordCoin: a reward button that pulses for attention — the
// clear screen's "triple it" button and, as ButtonRewordRoulette, the
// roulette's stop button.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace Velmora {

class ButtonGetRewordCoin : public engine::Behaviour {
 public:
  static constexpr float FadeDuration = 1.0f;

  engine::Ref<engine::CanvasGroup> _CanvasGroup;

  /// Activates the button at once (full alpha) and starts its pulse; the
  /// returned sequence does the same again when it plays.
  engine::Sequence Show();
  /// Alpha 0, activate, fade to 1 over 1 s (InQuart); then, if the button
  /// is active in the scene, its pulse.
  engine::Sequence FadeIn();
  /// The ShowStrongTypeC pulse of the button's own transform.
  engine::Routine ShowStrong();

 private:
  void StartPulse();
  engine::RoutineHandle pulse_;
};

/// The roulette's stop button: the same behaviour under its own name.
class ButtonRewordRoulette : public ButtonGetRewordCoin {};

}  // namespace Velmora
