#pragma once
// VipCustomerUI: the offer of a VIP customer, who pays more. The player
// takes the VIP by watching a rewarded ad, or skips it and plays the
// ordinary stage of the level.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace Velmora {

class ButonRewordVipCustomer;
class ButtonSkipVipCustomer;

class VipCustomerUI : public engine::Behaviour {
 public:
  static constexpr float SkipDelay = 1.2f;

  engine::Ref<ButonRewordVipCustomer> _ButonRewordVipCustomer;
  engine::Ref<ButtonSkipVipCustomer> _ButtonSkipVipCustomer;

  /// Level label off, both buttons off, the screen on.
  void Show();
  void Hide();
  /// The reward button's fade-in; 1.2 s later the skip button's.
  engine::Sequence FadeInButtons();
  /// Both buttons on at once.
  void ShowButtons();

  // ---- Button actions ----
  void OnTriggerButtonReword();
  void VipCustomerSuccess();
  void VipCustomerFailuer() {}
  void OnTriggerButtonSkip();

 private:
  bool decided_ = false;  // taken or skipped: later taps are ignored
};

}  // namespace Velmora
