#include "game/core/GameLinks.h"

#include "engine/scene/GameObject.h"
#include "game/core/MyAdManager.h"

namespace Velmora::GameLinks {

void LoadingShow() {}
void LoadingHide() {}
void ProgressShow() {}
void ProgressHide() {}
void ProgressResetIndex() {}
void ProgressMultiStageNext() {}
void LevelAddLevel() {}
void SkipFadeIn() {}
void SkipHide() {}
void StartButtonShow() {}
void TutorialFingerShow(float) {}
void OnRetryUI() {}
void ClearUIShowResult() {}
void RoomItemUpgradeHide() {}
void RoomItemUpgradeInitIfEnabled() {}
void SkinSettingShow() {}
void SkinSettingHide() {}
void ClinicRoomSkinFloorUIShow() {}
void ClinicRoomSkinFloorUIShowFloor() {}
void ClinicRoomSkinFloorUIInitializeSetup() {}
void ClinicRoomSkinFloorInitializeSetting() {}
void ClinicRoomShowSkin(ClinicRoomSkin) {}
engine::GameObject* ClinicRoomItemsObject() { return nullptr; }
void SkinGetSetRewordMode() {}
void NewSkinViewStartView(ClinicRoomSkin) {}
void VipCustomerShow() {}
bool VipCustomerOfferActive() { return false; }
void VipCustomerFadeInButtons() {}
bool VipDone() { return false; }
void SetVipDone(bool) {}
void ToolDeactivate() {}
void ToolHideAll() {}
void ToolSetNotMove() {}
void ToolFadeIn(std::function<void()> then) {
  if (then) then();
}

void ShowInterstitialWithKey(const std::string& key, std::function<void()> onShown, std::function<void()> onNotShown) {
  MyAdManager* ads = MyAdManager::Instance();
  if (!ads) {
    if (onNotShown) onNotShown();
    return;
  }
  ads->ShowInterstitialWithKey(
      key, [onShown] { if (onShown) onShown(); },
      [onNotShown](Tidekit::Ads::AdError) { if (onNotShown) onNotShown(); });
}

}  // namespace Velmora::GameLinks
