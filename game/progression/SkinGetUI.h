#pragma once
// SkinGetUI: the buttons of the clinic-room item reveal, over NewSkinView.
// The item is won by a rewarded ad (the desk for free); letting it go
// records it as refused. Either way the start screen follows.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
}

namespace Velmora {

class ButtonGetIt;
class ButtonLoseIt;
class ButtonFreeGet;

class SkinGetUI : public engine::Behaviour {
 public:
  engine::Ref<ButtonGetIt> _ButtonGetIt;
  engine::Ref<ButtonLoseIt> _ButtonLoseIt;
  engine::Ref<ButtonFreeGet> _ButtonFreeGet;
  std::vector<engine::Ref<engine::GameObject>> _RewordModeObjects;
  std::vector<engine::Ref<engine::GameObject>> _FreeModeObjects;

  Velmora::ClinicRoomSkin ClinicRoomSkin = Velmora::ClinicRoomSkin::None;
  bool TapableLoseIt = false;
  bool FreeGetTapable = false;

  /// The buttons start hidden; each reveal fades its own in.
  void Awake() override;
  /// Reward-mode objects on, free-mode objects off.
  void SetRewordMode();
  /// Waits 1 s; then the free take (the desk) or take and, 1 s later, lose-it.
  engine::Sequence FadeInButtons();

  // ---- Button actions ----
  void OnTriggerGetIt();
  void OnTriggerFreeGetIt();
  void OnTriggerLoseIt();
  void GetSkinSuccess();

 private:
  bool done_ = false;  // the first choice wins
};

}  // namespace Velmora
