/*
 * Passes calls from the game flow on to the screens, the room, the tool and the ads. Screen calls
 * go through WithUi, room calls mostly through RoomSkins and tool calls through Tool; the receiver
 * is looked up anew on each call and tested for null, so nothing is cached between scenes.
 * ToolFadeIn and ShowInterstitialWithKey differ from the rest: without a receiver they still run a
 * callback, because the caller's flow waits on it.
 */
#include "game/core/GameLinks.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/ClinicRoom.h"
#include "game/core/GameMaster.h"
#include "game/core/MyAdManager.h"
#include "game/progression/ClearUI.h"
#include "game/progression/ClinicRoomSkinFloor.h"
#include "game/progression/ClinicRoomSkinFloorUI.h"
#include "game/progression/ClinicRoomSkins.h"
#include "game/progression/MyBeginVipManager.h"
#include "game/progression/NewSkinView.h"
#include "game/progression/RoomItemUpgradeUI.h"
#include "game/progression/SkinGetUI.h"
#include "game/progression/SkinSettingUI.h"
#include "game/progression/VipCustomerUI.h"
#include "game/tools/Earpick.h"
#include "game/ui/LevelUI.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/SkipUI.h"
#include "game/ui/StageProgressUI.h"
#include "game/ui/StartButton.h"
#include "game/ui/TutorialFinger.h"
#include "game/ui/UIManager.h"

namespace Velmora::GameLinks {

namespace {

// The UI manager of this scene, without making one when the scene has none.
UIManager* Ui() { return UIManager::IsInstantiated() ? UIManager::Instance() : nullptr; }

// Runs fn before returning, or not at all without a UI manager. The manager reference is good, but
// a screen getter may still give null, so the lambdas test that themselves.
template <class Fn>
void WithUi(Fn&& fn) {
  if (UIManager* ui = Ui()) fn(*ui);
}

// Asks IsInstantiated first, as Ui does, so Instance is reached only when a GameMaster exists.
GameMaster* Master() { return GameMaster::IsInstantiated() ? GameMaster::Instance() : nullptr; }

// Null when either the GameMaster or its tool reference is missing; callers treat both cases
// alike.
Earpick* Tool() {
  GameMaster* gm = Master();
  return gm ? gm->EarPick() : nullptr;
}

}  // namespace

void LoadingShow() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.LoadingUI()) s->Show();
  });
}
void LoadingHide() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.LoadingUI()) s->Hide();
  });
}
void ProgressShow() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.StageProgressUI()) s->Show();
  });
}
void ProgressHide() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.StageProgressUI()) s->Hide();
  });
}
void ProgressResetIndex() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.StageProgressUI()) s->ResetIndex();
  });
}
void ProgressMultiStageNext() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.StageProgressUI()) s->MultiStageNext();
  });
}
void LevelAddLevel() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.LevelUI()) s->AddLevel();
  });
}
void SkipFadeIn() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.SkipUI()) s->FadeIn();
  });
}
void SkipHide() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.SkipUI()) s->Hide();
  });
}
void StartButtonShow() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.StartButton()) s->Show();
  });
}
void TutorialFingerShow(float seconds) {
  WithUi([seconds](UIManager& ui) {
    if (auto* s = ui.TutorialFinger()) s->Show(seconds);
  });
}
void OnRetryUI() {
  WithUi([](UIManager& ui) { ui.OnRetryUI(); });
}
void ClearUIShowResult() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.ClearUI()) s->ShowResult();
  });
}

void RoomItemUpgradeHide() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.RoomItemUpgradeUI()) s->Hide();
  });
}
void RoomItemUpgradeInitIfEnabled() {
  WithUi([](UIManager& ui) {
    // The null test must stay in front of EnabledUI, which is asked on the screen itself.
    if (auto* s = ui.RoomItemUpgradeUI(); s && s->EnabledUI()) s->Init();
  });
}
void SkinSettingShow() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.SkinSettingUI()) s->Show();
  });
}
void SkinSettingHide() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.SkinSettingUI()) s->Hide();
  });
}
void ClinicRoomSkinFloorUIShow() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.ClinicRoomSkinFloorUI()) s->Show();
  });
}
void ClinicRoomSkinFloorUIShowFloor() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.ClinicRoomSkinFloorUI()) s->ShowClinicRoomSkinFloor();
  });
}
void ClinicRoomSkinFloorUIInitializeSetup() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.ClinicRoomSkinFloorUI()) s->InitializeSetup();
  });
}
// Reaches the floor through the GameMaster's reference, not the UI manager, so it also works in a
// scene without screens.
void ClinicRoomSkinFloorInitializeSetting() {
  if (GameMaster* gm = Master())
    if (auto* floor = gm->ClinicRoomSkinFloor()) floor->InitializeSetting();
}

namespace {
// Null when there is no room or its skins reference is empty. The pointer is borrowed, so it is
// fetched per call and not kept.
ClinicRoomSkins* RoomSkins() {
  ClinicRoom* room = ClinicRoom::IsInstantiated() ? ClinicRoom::Instance() : nullptr;
  return room ? room->ClinicRoomSkins.get() : nullptr;
}
}  // namespace

void ClinicRoomShowSkin(ClinicRoomSkin skin) {
  if (ClinicRoomSkins* skins = RoomSkins()) skins->ShowSkin(skin);
}
// Gives the object that carries the skins component; the caller must test the result for null.
engine::GameObject* ClinicRoomItemsObject() {
  ClinicRoomSkins* skins = RoomSkins();
  return skins ? &skins->gameObject() : nullptr;
}
void SkinGetSetRewordMode() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.SkinGetUI()) s->SetRewordMode();
  });
}
void NewSkinViewStartView(ClinicRoomSkin skin) {
  WithUi([skin](UIManager& ui) {
    if (auto* s = ui.NewSkinView()) s->StartView(skin);
  });
}

void VipCustomerShow() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.VipCustomerUI()) s->Show();
  });
}
// Calls Ui directly because WithUi returns no value. A missing manager, a missing screen and an
// inactive object all read as no offer.
bool VipCustomerOfferActive() {
  UIManager* ui = Ui();
  VipCustomerUI* vip = ui ? ui->VipCustomerUI() : nullptr;
  return vip && vip->gameObject().activeInHierarchy();
}
void VipCustomerFadeInButtons() {
  WithUi([](UIManager& ui) {
    if (auto* s = ui.VipCustomerUI()) s->FadeInButtons();
  });
}
bool VipDone() {
  MyBeginVipManager* vip = MyBeginVipManager::Instance();
  return vip && vip->VipDone();
}
// Without a manager the value is dropped, so VipDone still answers false after SetVipDone(true).
void SetVipDone(bool done) {
  if (MyBeginVipManager* vip = MyBeginVipManager::Instance()) vip->SetVipDone(done);
}

// Switches the whole tool object off; ToolFadeIn switches it on again.
void ToolDeactivate() {
  if (Earpick* tool = Tool()) tool->gameObject().SetActive(false);
}
void ToolHideAll() {
  if (Earpick* tool = Tool()) tool->HideAllTools();
}
void ToolSetNotMove() {
  if (Earpick* tool = Tool()) tool->SetNotMove();
}
// Without a tool, the callback runs before this function returns, so the caller must have its own
// state ready before calling.
void ToolFadeIn(std::function<void()> then) {
  Earpick* tool = Tool();
  if (!tool) {
    if (then) then();
    return;
  }
  // The object may have been switched off by ToolDeactivate, so it is made active before its
  // entrance is started.
  tool->gameObject().SetActive(true);
  engine::Sequence entrance = tool->FadeIn();
  // Appended last, so it runs once the entrance has played. It holds its own copy of the callback,
  // since this function has returned by then.
  entrance.AppendCallback([then] {
    if (then) then();
  });
}

void ShowInterstitialWithKey(const std::string& key, std::function<void()> onShown, std::function<void()> onNotShown) {
  MyAdManager* ads = MyAdManager::Instance();
  // No ad manager counts as an ad that was not shown, reported at once so that the flow goes on.
  if (!ads) {
    if (onNotShown) onNotShown();
    return;
  }
  // Both callbacks are captured by value because the answer may come after this call has ended.
  // The error's details are dropped: the caller learns only that no ad was shown.
  ads->ShowInterstitialWithKey(
      key,
      [onShown] {
        if (onShown) onShown();
      },
      [onNotShown](Tidekit::Ads::AdError) {
        if (onNotShown) onNotShown();
      });
}

}  // namespace Velmora::GameLinks
