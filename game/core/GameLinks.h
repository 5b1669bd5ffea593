#pragma once
// GameLinks: the calls the game core makes into the screens, the room, the
// tools and the ad layer. Each is a no-op when its receiver is not in the
// scene (tests build only what they need), so the flow never dereferences a
// missing screen.
#include <functional>
#include <string>

#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
}

namespace Velmora::GameLinks {

// Loading spinner, progress HUD, level label, skip button, start button,
// tutorial finger, retry screen, clear screen.
void LoadingShow();
void LoadingHide();
void ProgressShow();
void ProgressHide();
void ProgressResetIndex();
void ProgressMultiStageNext();
void LevelAddLevel();
void SkipFadeIn();
void SkipHide();
void StartButtonShow();
void TutorialFingerShow(float seconds);
void OnRetryUI();
void ClearUIShowResult();

// Room and skin screens.
void RoomItemUpgradeHide();
/// Initialises the room-upgrade screen when it is enabled.
void RoomItemUpgradeInitIfEnabled();
void SkinSettingShow();
void SkinSettingHide();
void ClinicRoomSkinFloorUIShow();
void ClinicRoomSkinFloorUIShowFloor();
void ClinicRoomSkinFloorUIInitializeSetup();
void ClinicRoomSkinFloorInitializeSetting();
void ClinicRoomShowSkin(ClinicRoomSkin skin);
/// The room's item object (whose children are the items), or null.
engine::GameObject* ClinicRoomItemsObject();
void SkinGetSetRewordMode();
void NewSkinViewStartView(ClinicRoomSkin skin);

// VIP offer.
void VipCustomerShow();
[[nodiscard]] bool VipCustomerOfferActive();
void VipCustomerFadeInButtons();
[[nodiscard]] bool VipDone();
void SetVipDone(bool done);

// Tool controller.
void ToolDeactivate();
void ToolHideAll();
void ToolSetNotMove();
/// The tool's entrance; calls `then` when it has ended (at once when there
/// is no tool controller).
void ToolFadeIn(std::function<void()> then);

// Ads.
/// The between-stages interstitial through the game's ad manager; exactly
/// one callback runs.
void ShowInterstitialWithKey(const std::string& key, std::function<void()> onShown, std::function<void()> onNotShown);

}  // namespace Velmora::GameLinks
