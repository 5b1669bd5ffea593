#pragma once
// DummyAdMediation: imitates all four ad types with the dummy ads screen,
// for the editor and development builds. Everything runs on the main thread:
// loads answer at once, revenue follows on the next frame, closes after the
// delays an SDK would take. Start and consent are the base class's (success
// at once, consent platform not required).
#include <memory>

#include "engine/scene/Ref.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/ads/DummyAds.h"

namespace Tidekit::Ads {

class DummyAdMediation final : public AdMediation {
 public:
  static constexpr const char* AppOpenUnitId = "N/A";

  /// Takes the screen and hides it at once.
  DummyAdMediation(engine::Ref<DummyAds> dummy, AdPlatform platform);

  void LoadBanner(AdPosition position) override;
  void HideBanner() override { bannerState_ = AdState::Idle; }
  void LoadInterstitial() override;
  void ShowInterstitial() override;
  void HideInterstitial(float delay) override;
  void LoadRewardedAd() override;
  void ShowRewardedAd() override;
  void HideRewardedAd(const AdReward& reward) override;
  void LoadAppOpenAd() override;
  void ShowAppOpenAd() override;
  void HideAppOpenAd(float delay) override;
  [[nodiscard]] bool ShouldShowPreAdsDialogForAppOpenAds() const override { return true; }

  [[nodiscard]] DummyAds* dummy() const { return dummy_.get(); }

 private:
  engine::Ref<DummyAds> dummy_;
  // Delayed steps hold it weakly: a step due after the adapter is gone does nothing.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace Tidekit::Ads
