#pragma once
// ApplovinAdMediation: drives the AppLovin MAX SDK (banner, interstitial,
// rewarded), asks the header bidder for a bid before the first load of each
// type, serves app-open ads through an AdmobAppOpenAds object or an
// interstitial, and relays the SDK's consent-platform status. The SDK's
// events arrive on its threads and are only forwarded here.
#include <memory>

#include "sdk/ads/AdMediation.h"

namespace Tidekit::Platform {
class IMaxSdk;
enum class MaxBannerPosition;
struct MaxSdkConfiguration;
struct MaxAdEvent;
}  // namespace Tidekit::Platform

namespace Tidekit::Ads {

class AdmobAppOpenAds;

class ApplovinAdMediation final : public AdMediation {
 public:
  explicit ApplovinAdMediation(AdPlatform platform);
  ~ApplovinAdMediation() override;

  void InitSdk() override;
  void UpdateConsentManagementPlatformStatus(DoneWithStatus done) override;

  void LoadBanner(AdPosition position) override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;

  [[nodiscard]] bool IsInterstitialLoaded() const override;
  void LoadInterstitial() override;
  void ShowInterstitial() override;

  [[nodiscard]] bool IsRewardedAdLoaded() const override;
  void LoadRewardedAd() override;
  void ShowRewardedAd() override;

  void InitAppOpenAd() override;
  void LoadAppOpenAd() override;
  [[nodiscard]] bool IsAppOpenAdLoaded() const override;
  [[nodiscard]] bool ShouldShowPreAdsDialogForAppOpenAds() const override;
  void ShowAppOpenAd() override;

  [[nodiscard]] std::unique_ptr<ApplovinAdMediation> Clone() const;

  /// AdPosition -> MAX banner position; unknown values centre the banner.
  [[nodiscard]] static Platform::MaxBannerPosition ToMaxBannerPosition(AdPosition position);
  [[nodiscard]] static ConsentManagementPlatformStatus ToStatus(int consentFlowUserGeography,
                                                                ConsentManagementPlatformStatus unchanged);

  [[nodiscard]] bool isInterstitialShownAsAppOpen() const { return isInterstitialShownAsAppOpen_; }
  [[nodiscard]] AdmobAppOpenAds* admobAppOpenAds() const { return admobAppOpenAds_.get(); }

 private:
  class Relay;
  friend class Relay;
  void BannerLoadStep(AdPosition position);
  void HandleSdkInitialized(const Platform::MaxSdkConfiguration& c);
  void HandleAdEvent(const Platform::MaxAdEvent& e);
  void HandleBannerEvent(const Platform::MaxAdEvent& e);
  void HandleInterstitialEvent(const Platform::MaxAdEvent& e);
  void HandleRewardedAdEvent(const Platform::MaxAdEvent& e);

  std::shared_ptr<Relay> relay_;
  std::shared_ptr<AdmobAppOpenAds> admobAppOpenAds_;
  std::atomic<bool> isInterstitialShownAsAppOpen_{false};
  /// The SDK holds a banner of `BannerId` (created, not yet destroyed),
  /// whether it is shown, hidden or still filling.
  std::atomic<bool> bannerCreated_{false};
};

}  // namespace Tidekit::Ads
