#pragma once
// ButtonGetCoin: the plain take-the-coins button of the clear screen (and
// of the roulette panel). It takes no tap before its fade-in has ended: the
// fade's end is what lets the clear screen accept the tap.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace Velmora {

class ButtonGetCoin : public engine::Behaviour {
 public:
  static constexpr float FadeDuration = 1.0f;

  engine::Ref<engine::CanvasGroup> _CanvasGroup;

  /// Alpha 0, activate, fade to 1 over 1 s (InQuart); then the clear
  /// screen's TappableGetCoin is set.
  engine::Sequence FadeIn();
};

}  // namespace Velmora
