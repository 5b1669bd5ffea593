#pragma once
// AdManager: the one entry point through which the game shows ads. A
// settings object (assets/Settings/AdManager.json) that owns the chosen
// mediation adapter and turns the game's requests — the banner, an
// interstitial for a placement, a rewarded video, an app-open ad — into
// gated, queued SDK calls. Each request is checked in its format's order
// (AdShowChecks.h) and a refused one answers through its failure callback
// before the call returns; an accepted one becomes its format's request in
// flight (AdRequest.h) and answers exactly once, later, on the main thread.
//
// SDK loads go through a priority queue spaced on real time (AdLoadQueue.h:
// one load per turn, highest priority first). The mediation's reports come
// on the SDK's threads; the handlers move every piece of work that touches
// state or game callbacks onto the main thread.
//
// Where the pieces are: AdManager.cpp the show requests and counters,
// AdManagerSettings.cpp the settings file, AdManagerStartup.cpp the start,
// the mediation's choice, the load loop and the lifecycle,
// AdShowChecks.cpp the checks, AdManagerHandlers.cpp the SDK's reports.
//
// Main thread only, except where a handler says otherwise.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Clock.h"
#include "engine/scene/Ref.h"
#include "sdk/ads/AdData.h"
#include "sdk/ads/AdEvent.h"
#include "sdk/ads/AdLoadQueue.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdShowChecks.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/conditions/Condition.h"
#include "sdk/core/SettingsObject.h"
#include "sdk/services/TimeSpanSetting.h"

namespace Tidekit::Analytics {
template <class... Ts>
class EventKey;
}  // namespace Tidekit::Analytics

namespace Tidekit::Ads {

class ApplovinAdMediation;
class MopubAdMediation;
class IronsourceAdMediation;
class AdmobAdMediation;
class AdManagerRunner;
class DummyAds;
namespace UI {
class PreAdsDialog;
class BannerBackground;
}  // namespace UI

struct AmazonAdIds {
  std::string AppId, BannerId, TabletBannerId, InterstitialId, RewardedId;
  [[nodiscard]] bool IsValid() const { return !AppId.empty(); }
};

struct AdColor {
  float r = 1, g = 1, b = 1, a = 1;
};

class AdManager final : public SettingsObject<AdManager> {
 public:
  static constexpr std::string_view ClassName = "AdManager";
  static constexpr const char* DefaultBannerKey = "default_banner";
  static constexpr const char* DefaultInterstitialKey = "default_interstitial";
  static constexpr const char* DefaultRewardKey = "default_reward";
  static constexpr const char* DefaultAppOpenKey = "default_appopen";
  /// "Never": the minimum date.
  static constexpr engine::DateTime kNever{-62135596800LL * 1000000};

  using Error = AdError;
  using SuccessCallback = std::function<void()>;
  using RewardCallback = std::function<void(const AdReward&)>;
  using FailureCallback = std::function<void(AdError)>;
  using StartCallback = std::function<void()>;

  AdManager();
  ~AdManager() override;

  // --- Settings -------------------------------------------------------------
  bool isAvailable = true;
  TimeSpanSetting intervalToRerequest{TimeSpanSetting::Unit::Seconds, 1};
  TimeSpanSetting intervalToRerequestForFailed{TimeSpanSetting::Unit::Seconds, 10};
  TimeSpanSetting intervalInitialAdLoadCorutine{TimeSpanSetting::Unit::Seconds, 5};
  TimeSpanSetting intervalAdLoadCorutine{TimeSpanSetting::Unit::Seconds, 5};
  bool setsDefaultConditions = true;
  AdMediationType mediationType = AdMediationType::ApplovinMax;
  std::unique_ptr<MopubAdMediation> mopubAdIdsForAndroid, mopubAdIdsForIos;
  std::unique_ptr<ApplovinAdMediation> maxAdIdsForAndroid, maxAdIdsForIos;
  std::unique_ptr<IronsourceAdMediation> ironsourceAdIdsForAndroid, ironsourceAdIdsForIos;
  std::unique_ptr<AdmobAdMediation> admobAdIdsForAndroid, admobAdIdsForIos;
  bool usesBanner = true;
  bool showsBannerOnOpen = true;
  AdPosition bannerPosition = AdPosition::BottomCenter;
  /// Prefab names of the templates (empty: none).
  std::string bannerBackgroundTemplate;
  AdColor bannerBackgroundColor;
  bool usesInterstitial = true;
  bool usesRewardBasedVideo = true;
  bool usesAppOpenAds = false;
  std::string admobAppOpenAdIdForAndroid, admobAppOpenAdIdForIos;
  std::string preAdsDialogTemplate;
  int loadPriorityBanner = 1, loadPriorityInterstitial = 2, loadPriorityReward = 3, loadPriorityAppOpen = 4;
  std::vector<int> thresholdsForInterstitialImpressionEvent{1, 3, 5, 7, 10, 30, 50, 70};
  bool UsesApplovinConsentFlow = true;
  std::string admobAppIdForAndroid, admobAppIdForIos;
  AmazonAdIds amazonAdIdsForAndroid, amazonAdIdsForIos;
  bool showsDebugLog = false;
  AdMode modeInDevelopmentBuild = AdMode::LocalDummy;
  std::string dummyAdsTemplate;
  bool initsMainMediationSdkInDummyAdMediation = false;
  /// The AppLovin SDK key (a setting: assets/Settings/AdManager.json).
  std::string AppLovinSdkKey;

  friend void from_json(const nlohmann::json& j, AdManager& m);

  // --- Start-up ---------------------------------------------------------------
  void Init() override;
  void InitAdMediation(std::function<void(bool)> done);
  void InitAdUnits();
  void UpdateConsentManagementPlatformStatus(std::function<void(bool, ConsentManagementPlatformStatus)> done);

  // --- Read-only facts ------------------------------------------------------
  [[nodiscard]] bool IsAvailable() const { return isAvailable; }
  [[nodiscard]] AdMediationType MediationType() const { return mediationType; }
  [[nodiscard]] bool UsesBanner() const { return usesBanner; }
  [[nodiscard]] AdPosition BannerPosition() const { return bannerPosition; }
  [[nodiscard]] bool UsesInterstitial() const { return usesInterstitial; }
  [[nodiscard]] bool UsesRewardBasedVideo() const { return usesRewardBasedVideo; }
  [[nodiscard]] bool UsesAppOpenAds() const { return usesAppOpenAds; }
  [[nodiscard]] const std::string& AdmobAppOpenAdId() const { return admobAppOpenAdIdForAndroid; }
  [[nodiscard]] bool IsInitingAdMediation() const { return isInitingAdMediation_; }
  [[nodiscard]] bool IsInitedAdMediation() const { return isInitedAdMediation_; }
  [[nodiscard]] bool IsInitedAdUnits() const { return isInitedAdUnits_; }
  [[nodiscard]] bool IsBannerShown() const;
  [[nodiscard]] ConsentManagementPlatformStatus GetConsentManagementPlatformStatus() const;
  [[nodiscard]] bool ShouldShowPreAdsDialogForAppOpenAds() const;
  /// The live mediation; null before InitAdMediation.
  [[nodiscard]] AdMediation* adMediation() const { return adMediation_; }
  [[nodiscard]] bool UsesDummyAds() const { return usesDummyAds_; }
  [[nodiscard]] AmazonAdIds GetAmazonAdIds() const;
  /// The pre-ads dialog, made from its template on first use (inactive);
  /// null when there is no template.
  UI::PreAdsDialog* preAdsDialog();
  UI::BannerBackground* BannerBackground();

  // --- App-open switches -----------------------------------------------------
  [[nodiscard]] bool ShowsAppOpenAds() const { return showsAppOpenAds_; }
  void set_ShowsAppOpenAds(bool value);
  [[nodiscard]] bool SkipsAppOpenAdsOnce() const { return skipsAppOpenAdsOnce_; }
  void set_SkipsAppOpenAdsOnce(bool value) { skipsAppOpenAdsOnce_ = value; }
  void SetAppOpenAdsStyle(AdMediation::AppOpenAdsType style);

  // --- Conditions -------------------------------------------------------------
  [[nodiscard]] bool ShouldShowAd(const std::string& key) const;
  void SetConditionToShow(const std::string& key, Conditions::ConditionPtr condition);
  void SetConditionToShow(const std::string& key, Conditions::ConditionPtr condition, bool unused) {
    SetConditionToShow(key, std::move(condition));
  }
  [[nodiscard]] double GetTimeSpanFromLastInterstitial() const;
  [[nodiscard]] double GetTimeSpanFromLastRewardSuccess() const;
  [[nodiscard]] int GetTotalGamesOnLastInterstitial() const { return totalGamesOnLastInterstitial_; }

  // --- Banner -----------------------------------------------------------------
  void ShowBanner(SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  void ShowBanner(AdPosition position, SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  void ShowBannerWithKey(const std::string& key, SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  void ShowBannerWithKey(const std::string& key, AdPosition position, SuccessCallback onSuccess = {},
                         FailureCallback onFailure = {});
  void HideBanner();
  void DestroyBanner();

  // --- Interstitial -----------------------------------------------------------
  void ShowInterstitial(SuccessCallback onSuccess = {}, FailureCallback onFailure = {},
                        const StartCallback& onStart = {});
  void ShowInterstitialWithKey(const std::string& key, SuccessCallback onSuccess = {}, FailureCallback onFailure = {},
                               const StartCallback& onStart = {});
  void ShowInterstitialWithDialog(SuccessCallback onSuccess = {}, FailureCallback onFailure = {},
                                  const StartCallback& onStart = {});
  void ShowInterstitialWithDialog(const std::string& key, SuccessCallback onSuccess = {},
                                  FailureCallback onFailure = {}, const StartCallback& onStart = {});
  [[nodiscard]] AdError EnsureCanShowInterstitial() const { return EnsureCanShowInterstitial(DefaultInterstitialKey); }
  [[nodiscard]] AdError EnsureCanShowInterstitial(const std::string& key) const;
  [[nodiscard]] bool IsInterstitialLoaded() const;
  void HideInterstitial();

  // --- Rewarded ---------------------------------------------------------------
  void ShowRewardBasedVideo(RewardCallback onSuccess = {}, FailureCallback onFailure = {},
                            const StartCallback& onStart = {});
  void ShowRewardBasedVideoWithKey(const std::string& key, RewardCallback onSuccess = {},
                                   FailureCallback onFailure = {}, const StartCallback& onStart = {});
  [[nodiscard]] bool IsRewardBasedVideoLoaded() const;
  void HideRewardBasedVideo();

  // --- App-open ---------------------------------------------------------------
  void ShowAppOpenAd(SuccessCallback onSuccess = {}, FailureCallback onFailure = {}, const StartCallback& onStart = {});
  void ShowAppOpenAdWithKey(const std::string& key, SuccessCallback onSuccess = {}, FailureCallback onFailure = {},
                            const StartCallback& onStart = {});
  void ShowAppOpenAdWithDialog(SuccessCallback onSuccess = {}, FailureCallback onFailure = {},
                               const StartCallback& onStart = {});
  void ShowAppOpenAdWithDialog(const std::string& key, SuccessCallback onSuccess = {}, FailureCallback onFailure = {},
                               const StartCallback& onStart = {});
  [[nodiscard]] AdError EnsureCanShowAppOpenAd() const { return EnsureCanShowAppOpenAd(DefaultAppOpenKey); }
  [[nodiscard]] AdError EnsureCanShowAppOpenAd(const std::string& key) const;
  [[nodiscard]] bool IsAppOpenAdLoaded() const;
  void HideAppOpen();

  // --- Loads (enqueue only) -------------------------------------------------
  void LoadBanner();
  void LoadInterstitial();
  void LoadRewardedAd();
  void LoadAppOpenAd();
  /// Queued loads not yet run.
  [[nodiscard]] size_t PendingLoadCount() const { return adLoadQueue_.size(); }

  // --- Advertising id and counters -------------------------------------------
  void GetAdversitingID(std::function<void(const std::string&)> onGotId);
  [[nodiscard]] int GetTotalImpressions(AdType type) const { return data_.GetTotalImpressions(type); }
  [[nodiscard]] int GetTotalImpressionsOfBanners() const { return data_.TotalImpressionsOfBanners; }
  [[nodiscard]] int GetTotalImpressionsOfInterstitials() const { return data_.TotalImpressionsOfInterstitials; }
  [[nodiscard]] int GetTotalImpressionsOfRewardedVideos() const { return data_.TotalImpressionsOfRewardedVideos; }
  [[nodiscard]] int GetTotalImpressionsOfAppOpenAds() const { return data_.TotalImpressionsOfAppOpenAds; }
  [[nodiscard]] double GetTotalAdRevenue() const { return data_.GetTotalAdRevenue(); }
  [[nodiscard]] double GetTotalAdRevenue(AdType type) const { return data_.GetTotalAdRevenue(type); }
  [[nodiscard]] double GetCPM(AdType type) const { return data_.GetCostPerMille(type); }
  [[nodiscard]] std::string GetAdRevenueSummary() const { return data_.ToString(); }
  void LoadData();
  void SaveData();
  /// Development builds only: forgets the stored counters.
  void ResetData();

  // --- Events -------------------------------------------------------------------
  AdEvent<AdType, int> OnAdImpressed;
  AdEvent<> OnBannerExpanded, OnBannerCollapsed, OnAppOpenStarted, OnAppOpenEnded;

  /// Whether the user's consent to the maker is recorded as given. Until the
  /// consent manager installs its own query, the stored consent record is
  /// read ("consent", its ConsentToQuillon field = 1).
  static void SetConsentQuery(std::function<bool()> query);
  [[nodiscard]] static bool IsConsentedToQuillon();

  /// The manager's debug log: printed (on the main thread) only with
  /// showsDebugLog in a development build under the demo identifier or in
  /// the editor. `always` prints regardless (start-up lines).
  void Log(const std::string& line, bool always = false) const;

 private:
  friend class AdManagerRunner;

  [[nodiscard]] static bool IsDevelopmentBuild();
  AdManagerRunner& Runner();

  // Start-up and the load queue (AdManagerStartup.cpp).
  void ChooseMediation();
  void UseDummyMediation(AdPlatform platform);
  [[nodiscard]] std::vector<AdMediation*> MediationCandidates();
  void AttachInitDone(std::function<void(bool)> done);
  void ListenToLifecycle();
  void EnqueueLoad(int priority, std::function<void()> action);
  void RunLoadTurn();
  void ScheduleLoadTurn(double seconds);
  void AfterRealtime(double seconds, std::function<void()> action);
  void OnResume(double secondsAway);
  void OnOrientationChanged();

  // Show requests (AdManager.cpp) and their checks (AdShowChecks.cpp).
  /// The error a show request of `type` for `key` would fail with; None
  /// when it would be shown. The checks run in the order of the format's
  /// row in the table.
  [[nodiscard]] AdError EnsureCanShow(AdType type, const std::string& key) const;
  [[nodiscard]] AdError Refusal(ShowCheck check, AdType type, const std::string& key) const;
  [[nodiscard]] bool Uses(AdType type) const;
  [[nodiscard]] bool IsAdLoaded(AdType type) const;
  /// One full-screen show request: refused at once with its error, or made
  /// the request in flight of its format and shown. True when shown.
  template <class Success>
  bool StartShow(AdType type, AdRequest<Success>& request, const std::string& key, Success onSuccess,
                 FailureCallback onFailure, const StartCallback& onStart);
  /// Makes an accepted request the one in flight of its format (answering
  /// the one it replaces) and asks the SDK to show.
  template <class Success>
  void AcceptShow(AdType type, AdRequest<Success>& request, const std::string& key, Success onSuccess,
                  FailureCallback onFailure, const StartCallback& onStart);
  void Refuse(AdType type, const std::string& key, AdError code, const FailureCallback& onFailure) const;
  void ShowOnMediation(AdType type);
  /// `reload`: load the banner again even when it is shown (a new
  /// orientation needs a new banner).
  void RequestBanner(const std::string& key, AdPosition position, SuccessCallback onSuccess, FailureCallback onFailure,
                     bool reload = false);
  void SendFailure(const FailureCallback& onFailure, AdError error) const;
  [[nodiscard]] bool NetworkReachable() const;
  [[nodiscard]] engine::DateTime Now() const;
  void SendIntervalFromLastInterstitial();

  // Handlers attached to the mediation (AdManagerHandlers.cpp).
  void AttachHandlers();
  void AttachBannerHandlers(AdMediation& m);
  void AttachInterstitialHandlers(AdMediation& m);
  void AttachRewardedHandlers(AdMediation& m);
  void AttachAppOpenHandlers(AdMediation& m);
  void OnMediationInited(bool success);
  void OnBannerLoaded(const std::string& adUnitId);
  void OnBannerFailed(const std::string& adUnitId, const std::string& error);
  void OnBannerClicked(const std::string& adUnitId);
  void OnBannerRevenuePaid(const std::string& adUnitId, const AdRevenue& revenue);
  void OnInterstitialLoaded(const std::string& adUnitId);
  void OnInterstitialFailed(const std::string& adUnitId, const std::string& error);
  void OnInterstitialFailedToPlay(const std::string& adUnitId, const std::string& error);
  void OnInterstitialShown(const std::string& adUnitId);
  void OnInterstitialClicked(const std::string& adUnitId);
  void OnInterstitialHidden(const std::string& adUnitId);
  void OnInterstitialRevenuePaid(const std::string& adUnitId, const AdRevenue& revenue);
  void OnRewardedAdLoaded(const std::string& adUnitId);
  void OnRewardedAdFailed(const std::string& adUnitId, const std::string& error);
  void OnRewardedAdFailedToPlay(const std::string& adUnitId, const std::string& error);
  void OnRewardedAdShown(const std::string& adUnitId);
  void OnRewardedAdClicked(const std::string& adUnitId);
  void OnRewardedAdReceivedReward(const std::string& adUnitId, const AdReward& reward);
  void OnRewardedAdHidden(const std::string& adUnitId);
  void OnRewardedAdRevenuePaid(const std::string& adUnitId, const AdRevenue& revenue);
  void OnAppOpenAdLoaded(const std::string& adUnitId);
  void OnAppOpenAdFailed(const std::string& adUnitId, const std::string& error);
  void OnAppOpenAdFailedToPlay(const std::string& adUnitId, const std::string& error);
  void OnAppOpenAdShown(const std::string& adUnitId);
  void OnAppOpenAdClicked(const std::string& adUnitId);
  void OnAppOpenAdRevenuePaid(const std::string& adUnitId, const AdRevenue& revenue);
  void OnAppOpenAdHidden(const std::string& adUnitId);
  void RecordInterstitialClose();
  void FinishRewardedShow();
  /// The first click of one show sends `event` with the request's key.
  template <class Success>
  void SendFirstClick(AdRequest<Success>& request, const Analytics::EventKey<std::string>& event);
  /// A play failure: the caller hears FailedToPlay and the format is
  /// loaded again after intervalToRerequest.
  template <class Success>
  void FailPlay(AdRequest<Success>& request, void (AdManager::*load)());
  template <class Success>
  [[nodiscard]] std::string KeyOf(const AdRequest<Success>& request) const;
  void ReloadAfter(const TimeSpanSetting& interval, void (AdManager::*load)());
  void RevenueOnMainThread(const AdRevenue& revenue);
  void BookImpression(const AdRevenue& revenue);
  void SendImpressionScore();

  // State.
  AdMediation* adMediation_ = nullptr;
  std::unique_ptr<AdMediation> ownedMediation_;  // dummy or placeholder
  bool usesDummyAds_ = false;
  bool isInitingAdMediation_ = false;
  bool isInitedAdMediation_ = false;
  bool isInitedAdUnits_ = false;
  bool showsAppOpenAds_ = false;
  bool skipsAppOpenAdsOnce_ = false;
  std::map<std::string, Conditions::ConditionPtr> conditionsToShow_;
  engine::DateTime datetimeOnLastInterstitial_ = kNever;
  int totalGamesOnLastInterstitial_ = 0;
  engine::DateTime datetimeOnLastRewardSuccess_ = kNever;
  AdData data_;

  // The requests in flight, one per format. The keys and the reward are
  // also read and written on the SDK's threads (the rewarded "shown" event
  // and the reward arrive there), so the records are guarded by flightMutex_.
  mutable std::mutex flightMutex_;
  AdRequest<SuccessCallback> banner_;
  AdRequest<SuccessCallback> interstitial_;
  AdRequest<RewardCallback> rewarded_;
  AdRequest<SuccessCallback> appOpen_;

  AdLoadQueue adLoadQueue_;
  engine::Ref<AdManagerRunner> runner_;
  engine::Ref<DummyAds> dummyAds_;
  engine::Ref<UI::PreAdsDialog> preAdsDialog_;
  bool preAdsDialogTried_ = false;
  engine::Ref<UI::BannerBackground> bannerBackground_;
  int lifecycleListener_ = 0;
  bool orientationSubscribed_ = false;
  std::vector<std::unique_ptr<AdMediation>> testRecords_;
  // Deferred work and delayed steps hold this weakly, so work due after the
  // manager is gone (end of a run) does nothing.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace Tidekit::Ads
