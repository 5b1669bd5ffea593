#pragma once
// AdMediation: the adapter between the ad manager and one ad-mediation SDK.
// It is at once the record of one mediation's ad-unit ids on one platform
// (the ad manager keeps eight of them) and, once chosen, the live adapter
// that loads and shows ads. The base keeps one state per ad type; adapters
// report SDK events through the Emit... methods, which set the state and
// raise the matching event the ad manager listens to.
//
// Per type: Idle -> Load -> Loading -> loaded -> Loaded -> shown -> Shown ->
// hidden -> Idle; a load or play failure returns to Idle. A loaded banner
// counts as shown. Emit... may run on any thread: it only sets the state and
// raises the event.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "sdk/ads/AdEvent.h"
#include "sdk/ads/AdRevenue.h"
#include "sdk/ads/AdTypes.h"

namespace Tidekit::Ads {

class AdMediation {
 public:
  enum class AdState { Idle = 0, Loading = 1, Loaded = 2, Shown = 3 };
  enum class AppOpenAdsType { OnlyAdmob = 0, AdmobAndInterstitial = 1 };

  // Amazon bidding slot sizes and the local extra parameter keys.
  static constexpr int AmazonBannerWidth = 320;
  static constexpr int AmazonBannerHeight = 50;
  static constexpr int AmazonTabletBannerWidth = 728;
  static constexpr int AmazonTabletBannerHeight = 90;
  static constexpr int AmazonRewardedWidth = 320;
  static constexpr int AmazonRewardedHeight = 480;
  static constexpr const char* AmazonEventResponse = "amazon_ad_response";
  static constexpr const char* AmazonEventError = "amazon_ad_error";

  using InitedHandler = std::function<void(bool)>;
  using DoneWithStatus = std::function<void(bool, ConsentManagementPlatformStatus)>;

  AdMediation(AdMediationType type, AdPlatform platform);
  virtual ~AdMediation() = default;
  AdMediation(const AdMediation&) = delete;
  AdMediation& operator=(const AdMediation&) = delete;

  AdMediationType Type;
  AdPlatform Platform = AdPlatform::IPhonePlayer;
  AppOpenAdsType AppOpenAdsStyle = AppOpenAdsType::OnlyAdmob;
  std::atomic<bool> isFirstLoadForBanner{true};
  std::atomic<bool> isFirstLoadForInterstitial{true};
  std::atomic<bool> isFirstLoadForRewarded{true};
  std::string BannerId;
  std::string InterstitialId;
  std::string RewardedVideoId;

  // Events (handler shapes as the SDKs report them).
  AdEvent<bool> OnInitedSdk;
  AdEvent<const std::string&> OnBannerLoaded, OnBannerClicked, OnBannerExpanded, OnBannerCollapsed;
  AdEvent<const std::string&, const AdRevenue&> OnBannerRevenuePaid;
  AdEvent<const std::string&, const std::string&> OnBannerFailed;
  AdEvent<const std::string&> OnInterstitialLoaded, OnInterstitialShown, OnInterstitialClicked, OnInterstitialHidden;
  AdEvent<const std::string&, const AdRevenue&> OnInterstitialRevenuePaid;
  AdEvent<const std::string&, const std::string&> OnInterstitialFalied, OnInterstitialFailedToPlay;
  AdEvent<const std::string&> OnRewardedAdLoaded, OnRewardedAdShown, OnRewardedAdClicked, OnRewardedAdHidden;
  AdEvent<const std::string&, const AdReward&> OnRewardedAdReceivedReward;
  AdEvent<const std::string&, const AdRevenue&> OnRewardedAdRevenuePaid;
  AdEvent<const std::string&, const std::string&> OnRewardedAdFailed, OnRewardedAdFailedToPlay;
  AdEvent<const std::string&> OnAppOpenAdLoaded, OnAppOpenAdShown, OnAppOpenAdClicked, OnAppOpenAdHidden;
  AdEvent<const std::string&, const AdRevenue&> OnAppOpenAdRevenuePaid;
  AdEvent<const std::string&, const std::string&> OnAppOpenAdFailed, OnAppOpenAdFailedToPlay;

  [[nodiscard]] ConsentManagementPlatformStatus GetConsentManagementPlatformStatus() const { return cmpStatus_.load(); }
  [[nodiscard]] bool ShouldShowTideCommonBannerBackground() const { return showsBannerBackground_; }

  [[nodiscard]] AdState bannerState() const { return bannerState_.load(); }
  [[nodiscard]] AdState interstitialState() const { return interstitialState_.load(); }
  [[nodiscard]] AdState rewardedState() const { return rewardedState_.load(); }
  [[nodiscard]] AdState appOpenState() const { return appOpenState_.load(); }

  // Overridable operations.
  virtual void InitSdk();
  virtual void UpdateConsentManagementPlatformStatus(DoneWithStatus done);
  virtual void InitBanner() { bannerState_ = AdState::Idle; }
  virtual void LoadBanner(AdPosition position) { bannerState_ = AdState::Loading; }
  virtual void ShowBanner() {}
  virtual void HideBanner() {}
  virtual void DestroyBanner() {}
  [[nodiscard]] virtual bool IsInterstitialLoaded() const { return interstitialState_ == AdState::Loaded; }
  virtual void InitInterstitial() { interstitialState_ = AdState::Idle; }
  virtual void LoadInterstitial() { interstitialState_ = AdState::Loading; }
  virtual void ShowInterstitial() {}
  virtual void HideInterstitial(float delay) {}
  [[nodiscard]] virtual bool IsRewardedAdLoaded() const { return rewardedState_ == AdState::Loaded; }
  virtual void InitRewardedAd() { rewardedState_ = AdState::Idle; }
  virtual void LoadRewardedAd() { rewardedState_ = AdState::Loading; }
  virtual void ShowRewardedAd() {}
  virtual void HideRewardedAd(const AdReward& reward) {}
  [[nodiscard]] virtual bool ShouldShowPreAdsDialogForAppOpenAds() const { return false; }
  [[nodiscard]] virtual bool IsAppOpenAdLoaded() const { return appOpenState_ == AdState::Loaded; }
  virtual void InitAppOpenAd() { appOpenState_ = AdState::Idle; }
  virtual void LoadAppOpenAd() { appOpenState_ = AdState::Loading; }
  virtual void ShowAppOpenAd() {}
  virtual void HideAppOpenAd(float delay) {}

  [[nodiscard]] bool IsBannerLoaded() const { return bannerState_ == AdState::Shown; }
  [[nodiscard]] bool IsBannerShown() const { return bannerState_ == AdState::Shown; }
  [[nodiscard]] bool IsInterstitialShown() const { return interstitialState_ == AdState::Shown; }
  [[nodiscard]] bool IsRewardedAdShown() const { return rewardedState_ == AdState::Shown; }

  /// Trims white space around the three ids.
  void Trim();
  /// "SDK [B:{0}, I:{1}, R:{2}]".
  [[nodiscard]] std::string ToString() const;
  /// A copy of this record by its type: the AppLovin and MoPub records copy;
  /// any other type logs "Unsupported AdMediation Type" and gives nothing.
  [[nodiscard]] std::unique_ptr<AdMediation> Clone() const;

  // App-open reports are public: a separate app-open object may serve them.
  void EmitAppOpenAdLoadedEvent(const std::string& unitId);
  void EmitAppOpenAdShownEvent(const std::string& unitId);
  void EmitAppOpenAdClickedEvent(const std::string& unitId);
  void EmitAppOpenAdHiddenEvent(const std::string& unitId);
  void EmitAppOpenAdRevenuePaid(const std::string& unitId, const AdRevenue& revenue);
  void EmitAppOpenAdFailedEvent(const std::string& unitId, const std::string& error);
  void EmitAppOpenAdFailedToPlayEvent(const std::string& unitId, const std::string& error);

 protected:
  void OnInited(bool success);
  void EmitBannerLoadedEvent(const std::string& unitId);
  void EmitBannerClickedEvent(const std::string& unitId);
  void EmitBannerExpandedEvent(const std::string& unitId);
  void EmitBannerCollapsedEvent(const std::string& unitId);
  void EmitBannerRevenuePaid(const std::string& unitId, const AdRevenue& revenue);
  void EmitBannerFailedEvent(const std::string& unitId, const std::string& error);
  void EmitInterstitialLoadedEvent(const std::string& unitId);
  void EmitInterstitialShownEvent(const std::string& unitId);
  void EmitInterstitialClickedEvent(const std::string& unitId);
  void EmitInterstitialHiddenEvent(const std::string& unitId);
  void EmitInterstitialRevenuePaid(const std::string& unitId, const AdRevenue& revenue);
  void EmitInterstitialFailedEvent(const std::string& unitId, const std::string& error);
  void EmitInterstitialFailedToPlayEvent(const std::string& unitId, const std::string& error);
  void EmitRewardedAdLoadedEvent(const std::string& unitId);
  void EmitRewardedAdShownEvent(const std::string& unitId);
  void EmitRewardedAdClickedEvent(const std::string& unitId);
  void EmitRewardedAdHiddenEvent(const std::string& unitId);
  void EmitRewardedAdReceivedRewardEvent(const std::string& unitId, const AdReward& reward);
  void EmitRewardedAdRevenuePaid(const std::string& unitId, const AdRevenue& revenue);
  void EmitRewardedAdFailedEvent(const std::string& unitId, const std::string& error);
  void EmitRewardedAdFailedToPlayEvent(const std::string& unitId, const std::string& error);

  void CopyIdsTo(AdMediation& other) const;
  /// For records whose SDK is not driven: logs it and reports a failed start.
  void ReportNotDriven();

  std::atomic<ConsentManagementPlatformStatus> cmpStatus_{ConsentManagementPlatformStatus::Undefined};
  bool showsBannerBackground_ = false;
  std::atomic<AdState> bannerState_{AdState::Idle};
  std::atomic<AdState> interstitialState_{AdState::Idle};
  std::atomic<AdState> rewardedState_{AdState::Idle};
  std::atomic<AdState> appOpenState_{AdState::Idle};
};

/// Reads the three ids ("BannerId", "InterstitialId", "RewardedVideoId")
/// present in `j`, trimmed.
void ReadAdUnitIds(const nlohmann::json& j, AdMediation& m);

}  // namespace Tidekit::Ads
