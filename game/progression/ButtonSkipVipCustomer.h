#pragma once
// ButtonSkipVipCustomer: the "no thanks" button of the VIP offer.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace Velmora {

class ButtonSkipVipCustomer : public engine::Behaviour {
 public:
  static constexpr float FadeDuration = 1.0f;

  engine::Ref<engine::CanvasGroup> _CanvasGroup;

  /// Alpha 0, activate, fade to 1 over 1 s (InQuart); no pulse.
  engine::Sequence FadeIn();
  /// A ShowStrong pulse of the button.
  engine::Routine ShowStrong();
};

}  // namespace Velmora
