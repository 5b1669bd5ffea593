/*
 * Copies each record into a new one for the same platform, ids first and then whatever else that
 * record carries, and picks one usable id from a MoPub record.
 */
#include "sdk/ads/AdMediationRecords.h"

#include "engine/core/Log.h"
#include "sdk/ads/AdManager.h"

namespace Tidekit::Ads {

std::unique_ptr<AdmobAdMediation> AdmobAdMediation::Clone() const {
  auto copy = std::make_unique<AdmobAdMediation>(Platform);
  CopyIdsTo(*copy);
  copy->showsBannerBackground_ = showsBannerBackground_;
  return copy;
}

// An id counts only while its format is switched on: with the banner off and only BannerId and
// RewardedVideoId set, the rewarded id is returned if rewarded videos are used.
std::string MopubAdMediation::GetAnyId() const {
  const auto& ads = AdManager::Instance();
  if (ads.UsesBanner() && !BannerId.empty()) return BannerId;
  if (ads.UsesInterstitial() && !InterstitialId.empty()) return InterstitialId;
  if (ads.UsesRewardBasedVideo() && !RewardedVideoId.empty()) return RewardedVideoId;
  engine::Log::Error("MopubAdMediation: no ad-unit id is set; remove the AdManager settings when no ads are shown.");
  return "";
}

std::unique_ptr<MopubAdMediation> MopubAdMediation::Clone() const {
  auto copy = std::make_unique<MopubAdMediation>(Platform);
  CopyIdsTo(*copy);
  return copy;
}

IronsourceAdMediation::IronsourceAdMediation(AdPlatform platform)
    : AdMediation(AdMediationType::IronsourceLevelplay, platform) {
  showsBannerBackground_ = true;
  // This text is not empty, so a test for a missing id passes on this record.
  BannerId = InterstitialId = RewardedVideoId = "NEEDLESS_TO_SET";
}

std::unique_ptr<IronsourceAdMediation> IronsourceAdMediation::Clone() const {
  auto copy = std::make_unique<IronsourceAdMediation>(Platform);
  CopyIdsTo(*copy);
  copy->IronsourceAppKey = IronsourceAppKey;
  return copy;
}

}  // namespace Tidekit::Ads
