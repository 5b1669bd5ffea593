/*
 * Drives the MAX SDK for banners, interstitials and rewarded videos, and an AdmobAppOpenAds object
 * for app-open ads. Load methods move a format from Idle to Loading and call the SDK, the first
 * time after an Amazon bid if one is configured. Answers return through the Relay to
 * HandleSdkInitialized or HandleAdEvent, which turn them into the base class's Emit calls. InitSdk
 * has to run before the SDK's events arrive here, since it adds the listener. An interstitial may
 * take the app-open ad's place, and a flag then routes its end to the app-open events.
 */
#include "sdk/ads/ApplovinAdMediation.h"

#include <mutex>

#include "engine/core/Log.h"
#include "sdk/ads/AdManager.h"
#include "sdk/ads/AdmobAppOpenAds.h"
#include "sdk/analytics/AnalyticsBridge.h"
#include "sdk/platform/AdSdkRegistry.h"
#include "sdk/platform/IHeaderBiddingSdk.h"
#include "sdk/platform/IMaxSdk.h"

namespace Tidekit::Ads {

using Platform::MaxAdEvent;
using Platform::MaxAdKind;
using Platform::MaxBannerPosition;
using Platform::MaxEventType;

// Stands between the SDK's threads and the adapter: SDK listeners and bid
// callbacks hold the relay, and the adapter detaches it when it goes, so a
// late report finds no adapter instead of a freed one.
class ApplovinAdMediation::Relay final : public Platform::IMaxSdkListener {
 public:
  explicit Relay(ApplovinAdMediation* owner) : owner_(owner) {}
  // Waits for a report still running on another thread, because With holds the same mutex for its
  // whole call. After that no report can reach the adapter.
  void Detach() {
    std::lock_guard lock(mutex_);
    owner_ = nullptr;
  }
  template <class Fn>
  void With(Fn&& fn) {
    // The mutex is recursive because the work done under it calls the SDK and event handlers,
    // which may answer on the same thread and enter With again.
    std::lock_guard lock(mutex_);
    if (owner_) fn(*owner_);
  }
  void OnSdkInitialized(const Platform::MaxSdkConfiguration& c) override {
    With([&](ApplovinAdMediation& m) { m.HandleSdkInitialized(c); });
  }
  void OnAdEvent(const MaxAdEvent& e) override {
    With([&](ApplovinAdMediation& m) { m.HandleAdEvent(e); });
  }

 private:
  std::recursive_mutex mutex_;
  ApplovinAdMediation* owner_;
};

namespace {

// Looked up afresh on each use and possibly null, so callers test the result instead of storing
// it.
std::shared_ptr<Platform::IMaxSdk> Sdk() { return Platform::AdSdkRegistry::MaxSdk(); }
std::shared_ptr<Platform::IHeaderBiddingSdk> Bidder() { return Platform::AdSdkRegistry::HeaderBiddingSdk(); }

AdType TypeOf(MaxAdKind kind) {
  switch (kind) {
    case MaxAdKind::Banner: return AdType::Banner;
    case MaxAdKind::Interstitial: return AdType::Interstitial;
    case MaxAdKind::Rewarded: return AdType::Rewarded;
  }
  return AdType::Banner;
}

AdRevenue RevenueOf(const MaxAdEvent& e) {
  // The currency is fixed to USD, unlike the AdMob path, which passes on the currency it is given.
  AdRevenue r(e.info.revenue, "USD", e.info.networkName, TypeOf(e.kind), e.adUnitId, e.info.placement,
              e.info.revenuePrecision);
  r.SetAdFormat(e.info.adFormat);
  return r;
}

}  // namespace

ApplovinAdMediation::ApplovinAdMediation(AdPlatform platform)
    : AdMediation(AdMediationType::ApplovinMax, platform), relay_(std::make_shared<Relay>(this)) {}

ApplovinAdMediation::~ApplovinAdMediation() {
  // Detached before the listener is removed, so an event arriving between the two steps already
  // finds no adapter.
  relay_->Detach();
  if (auto sdk = Sdk()) sdk->RemoveListener(relay_);
}

MaxBannerPosition ApplovinAdMediation::ToMaxBannerPosition(AdPosition position) {
  switch (position) {
    case AdPosition::TopLeft: return MaxBannerPosition::TopLeft;
    case AdPosition::TopCenter: return MaxBannerPosition::TopCenter;
    case AdPosition::TopRight: return MaxBannerPosition::TopRight;
    case AdPosition::Centered: return MaxBannerPosition::Centered;
    case AdPosition::BottomLeft: return MaxBannerPosition::BottomLeft;
    case AdPosition::BottomCenter: return MaxBannerPosition::BottomCenter;
    case AdPosition::BottomRight: return MaxBannerPosition::BottomRight;
  }
  // A value outside the listed positions falls back to the centre.
  return MaxBannerPosition::Centered;
}

ConsentManagementPlatformStatus ApplovinAdMediation::ToStatus(int geography,
                                                              ConsentManagementPlatformStatus unchanged) {
  // An unlisted number keeps what the caller passes: 3 leaves an Obtained status as Obtained at
  // start-up, but gives Undefined in UpdateConsentManagementPlatformStatus, which passes
  // Undefined.
  switch (geography) {
    case 0: return ConsentManagementPlatformStatus::Undefined;
    case 1: return ConsentManagementPlatformStatus::Obtained;
    case 2: return ConsentManagementPlatformStatus::NotRequired;
    default: return unchanged;
  }
}

void ApplovinAdMediation::InitSdk() {
  showsBannerBackground_ = false;
  auto sdk = Sdk();
  if (!sdk) {
    engine::Log::Error("ApplovinAdMediation: the MAX SDK is not available");
    // The failure is reported at once, so whoever waits for the start is not left waiting.
    OnInited(false);
    return;
  }
  if (AnalyticsBridge::Get()->IsDemoBundleId()) sdk->SetVerboseLogging(true);
  // The listener is in place before InitializeSdk, otherwise a quick answer to the start could be
  // missed.
  sdk->AddListener(relay_);
  const AmazonAdIds amazon = AdManager::Instance().GetAmazonAdIds();
  // The bidder is started only with valid Amazon ids; without them, or without a bidder, the loads
  // below go straight to MAX.
  if (amazon.IsValid())
    if (auto bidder = Bidder()) bidder->Initialize(amazon.AppId);
  sdk->SetSdkKey(AdManager::Instance().AppLovinSdkKey);
  sdk->InitializeSdk();
}

void ApplovinAdMediation::HandleSdkInitialized(const Platform::MaxSdkConfiguration& c) {
  if (AnalyticsBridge::Get()->IsDemoBundleId()) {
    engine::Log::Info(std::string("SUCCESS: ") + (c.isSuccessfullyInitialized ? "True" : "False") +
                      ", COUNTRY: " + c.countryCode + ", CPM: " + std::to_string(c.consentFlowUserGeography));
    if (auto sdk = Sdk()) sdk->ShowMediationDebugger();
  }
  // Stored before OnInited, so a handler of the start event already reads the new consent status.
  cmpStatus_ = ToStatus(c.consentFlowUserGeography, cmpStatus_.load());
  OnInited(c.isSuccessfullyInitialized);
}

void ApplovinAdMediation::UpdateConsentManagementPlatformStatus(DoneWithStatus done) {
  auto sdk = Sdk();
  if (!sdk) {
    if (done) done(false, ConsentManagementPlatformStatus::Undefined);
    return;
  }
  // The consent form may stay open longer than the adapter lives; a weak pointer lets the answer
  // notice that and report failure.
  std::weak_ptr<Relay> weak = relay_;
  sdk->ShowCmpForExistingUser([weak, done](const std::optional<std::string>& error) {
    if (error) {
      if (done) done(false, ConsentManagementPlatformStatus::Undefined);
      return;
    }
    auto relay = weak.lock();
    auto liveSdk = Sdk();
    if (!relay || !liveSdk) {
      if (done) done(false, ConsentManagementPlatformStatus::Undefined);
      return;
    }
    // The callback carries only an error, so the user's new choice is read back from the SDK
    // configuration.
    const int geography = liveSdk->GetSdkConfiguration().consentFlowUserGeography;
    ConsentManagementPlatformStatus status = ConsentManagementPlatformStatus::Undefined;
    relay->With([&](ApplovinAdMediation& m) {
      status = ToStatus(geography, ConsentManagementPlatformStatus::Undefined);
      m.cmpStatus_ = status;
    });
    // Called after With has returned, so the caller's code does not run under the relay's mutex.
    if (done) done(true, status);
  });
}

// --- Banner -----------------------------------------------------------------

void ApplovinAdMediation::LoadBanner(AdPosition position) {
  // Loads start from Idle only, so a repeated call while a banner is loading or shown does
  // nothing.
  if (bannerState_ != AdState::Idle) return;
  bannerState_ = AdState::Loading;
  // The exchange reads and clears the flag in one step, so just one load can see true. The flag is
  // spent even when no bid is requested.
  const bool first = isFirstLoadForBanner.exchange(false);
  const AmazonAdIds amazon = AdManager::Instance().GetAmazonAdIds();
  auto bidder = Bidder();
  if (first && amazon.IsValid() && !amazon.BannerId.empty() && bidder) {
    std::weak_ptr<Relay> weak = relay_;
    // Both outcomes of the bid come here: the response or the error is attached to the ad unit
    // under its own key, and then the banner is created. A failed bid therefore delays the banner
    // but does not cancel it.
    auto then = [weak, position](const char* key, const std::string& value) {
      if (auto relay = weak.lock())
        relay->With([&](ApplovinAdMediation& m) {
          if (auto sdk = Sdk()) sdk->SetBannerLocalExtraParameter(m.BannerId, key, value);
          m.BannerLoadStep(position);
        });
    };
    bidder->RequestBanner(
        AmazonBannerWidth, AmazonBannerHeight, amazon.BannerId,
        [then](const std::string& r) { then(AmazonEventResponse, r); },
        [then](const std::string& e) { then(AmazonEventError, e); });
    return;
  }
  // Without a bid the banner is created within this call.
  BannerLoadStep(position);
}

void ApplovinAdMediation::BannerLoadStep(AdPosition position) {
  auto sdk = Sdk();
  if (!sdk) return;
  const auto c = AdManager::Instance().bannerBackgroundColor;
  // A banner hidden earlier is still the SDK's: it goes before the unit's
  // new one is created, so the unit never has two.
  if (bannerCreated_.exchange(true)) sdk->DestroyBanner(BannerId);
  sdk->CreateBanner(BannerId, ToMaxBannerPosition(position));
  sdk->SetBannerBackgroundColor(BannerId, {c.r, c.g, c.b, c.a});
  sdk->StartBannerAutoRefresh(BannerId);
  // Counted as shown from creation on, without waiting for the Loaded event, so IsBannerShown is
  // true from here.
  bannerState_ = AdState::Shown;
}

void ApplovinAdMediation::ShowBanner() {
  if (auto sdk = Sdk()) {
    // HideBanner stops the refresh, so it has to be started again here.
    sdk->StartBannerAutoRefresh(BannerId);
    sdk->ShowBanner(BannerId);
  }
  bannerState_ = AdState::Shown;
}

void ApplovinAdMediation::HideBanner() {
  if (auto sdk = Sdk()) {
    sdk->StopBannerAutoRefresh(BannerId);
    sdk->HideBanner(BannerId);
  }
  // Idle lets LoadBanner run again, although the SDK still holds the hidden banner and
  // bannerCreated_ stays true.
  bannerState_ = AdState::Idle;
}

void ApplovinAdMediation::DestroyBanner() {
  // Whatever its state (shown, hidden, or created and still filling), a
  // banner the SDK holds is destroyed.
  if (!bannerCreated_.exchange(false)) return;
  if (auto sdk = Sdk()) sdk->DestroyBanner(BannerId);
  bannerState_ = AdState::Idle;
}

// --- Interstitial and rewarded ----------------------------------------------

bool ApplovinAdMediation::IsInterstitialLoaded() const {
  // Asks the SDK instead of interstitialState_, so readiness is what MAX reports at this moment;
  // without an SDK the answer is false.
  auto sdk = Sdk();
  return sdk && sdk->IsInterstitialReady(InterstitialId);
}

void ApplovinAdMediation::LoadInterstitial() {
  // An interstitial that is loading, loaded or shown is not requested again; its failed or hidden
  // event brings the state back to Idle.
  if (interstitialState_ != AdState::Idle) return;
  interstitialState_ = AdState::Loading;
  const bool first = isFirstLoadForInterstitial.exchange(false);
  const AmazonAdIds amazon = AdManager::Instance().GetAmazonAdIds();
  auto bidder = Bidder();
  auto sdk = Sdk();
  if (!sdk) return;
  if (first && amazon.IsValid() && !amazon.InterstitialId.empty() && bidder) {
    std::weak_ptr<Relay> weak = relay_;
    // The real load happens here, after the bid answered or failed, because the parameter must be
    // set before the request that carries it. The SDK is looked up again since the answer may come
    // much later.
    auto then = [weak](const char* key, const std::string& value) {
      if (auto relay = weak.lock())
        relay->With([&](ApplovinAdMediation& m) {
          if (auto s = Sdk()) {
            s->SetInterstitialLocalExtraParameter(m.InterstitialId, key, value);
            s->LoadInterstitial(m.InterstitialId);
          }
        });
    };
    bidder->RequestInterstitial(
        amazon.InterstitialId, [then](const std::string& r) { then(AmazonEventResponse, r); },
        [then](const std::string& e) { then(AmazonEventError, e); });
    // Leaving here keeps the direct load below from running beside the one the bid callback
    // starts.
    return;
  }
  sdk->LoadInterstitial(InterstitialId);
}

void ApplovinAdMediation::ShowInterstitial() {
  // Changes no state itself; the Displayed, Hidden and DisplayFailed events do that through
  // HandleInterstitialEvent.
  if (auto sdk = Sdk()) sdk->ShowInterstitial(InterstitialId);
}

bool ApplovinAdMediation::IsRewardedAdLoaded() const {
  // As with the interstitial, the SDK's own answer counts and not rewardedState_.
  auto sdk = Sdk();
  return sdk && sdk->IsRewardedAdReady(RewardedVideoId);
}

void ApplovinAdMediation::LoadRewardedAd() {
  if (rewardedState_ != AdState::Idle) return;
  rewardedState_ = AdState::Loading;
  // The rewarded video has its own first-load flag, so its bid does not depend on whether another
  // format has loaded before.
  const bool first = isFirstLoadForRewarded.exchange(false);
  const AmazonAdIds amazon = AdManager::Instance().GetAmazonAdIds();
  auto bidder = Bidder();
  auto sdk = Sdk();
  if (!sdk) return;
  if (first && amazon.IsValid() && !amazon.RewardedId.empty() && bidder) {
    std::weak_ptr<Relay> weak = relay_;
    // Works as in LoadInterstitial: response or error is set on the unit first, then the video is
    // requested, so a failed bid still leads to a load.
    auto then = [weak](const char* key, const std::string& value) {
      if (auto relay = weak.lock())
        relay->With([&](ApplovinAdMediation& m) {
          if (auto s = Sdk()) {
            s->SetRewardedAdLocalExtraParameter(m.RewardedVideoId, key, value);
            s->LoadRewardedAd(m.RewardedVideoId);
          }
        });
    };
    // The bid asks for a video slot of 320 by 480, whereas the interstitial request passes no
    // size.
    bidder->RequestVideo(
        AmazonRewardedWidth, AmazonRewardedHeight, amazon.RewardedId,
        [then](const std::string& r) { then(AmazonEventResponse, r); },
        [then](const std::string& e) { then(AmazonEventError, e); });
    return;
  }
  sdk->LoadRewardedAd(RewardedVideoId);
}

void ApplovinAdMediation::ShowRewardedAd() {
  // The reward does not come back from this call; it arrives as a ReceivedReward event.
  if (auto sdk = Sdk()) sdk->ShowRewardedAd(RewardedVideoId);
}

// --- App-open ---------------------------------------------------------------

void ApplovinAdMediation::InitAppOpenAd() {
  AdMediation::InitAppOpenAd();
  // A second call resets the state above but stops here, so the handlers are not added twice and
  // one ad event is not reported twice.
  if (admobAppOpenAds_) return;
  admobAppOpenAds_ = std::make_shared<AdmobAppOpenAds>(AdManager::Instance().admobAppOpenAdIdForAndroid);
  std::weak_ptr<Relay> weak = relay_;
  // Builds a handler that calls the given Emit method under the relay's mutex. The methods named
  // below have to be public in AdMediation: a derived class may not form a pointer to a protected
  // member through the base's name.
  auto relay1 = [weak](void (AdMediation::*emit)(const std::string&)) {
    return [weak, emit](const std::string& id) {
      if (auto r = weak.lock()) r->With([&](ApplovinAdMediation& m) { (m.*emit)(id); });
    };
  };
  // The same for the failure events, which carry an error text besides the id.
  auto relay2 = [weak](void (AdMediation::*emit)(const std::string&, const std::string&)) {
    return [weak, emit](const std::string& id, const std::string& error) {
      if (auto r = weak.lock()) r->With([&](ApplovinAdMediation& m) { (m.*emit)(id, error); });
    };
  };
  auto& a = *admobAppOpenAds_;
  a.OnLoaded.Add(relay1(&AdMediation::EmitAppOpenAdLoadedEvent));
  a.OnShown.Add(relay1(&AdMediation::EmitAppOpenAdShownEvent));
  a.OnClicked.Add(relay1(&AdMediation::EmitAppOpenAdClickedEvent));
  a.OnRevenuePaid.Add([weak](const std::string& id, const AdRevenue& revenue) {
    if (auto r = weak.lock()) r->With([&](ApplovinAdMediation& m) { m.EmitAppOpenAdRevenuePaid(id, revenue); });
  });
  a.OnHidden.Add(relay1(&AdMediation::EmitAppOpenAdHiddenEvent));
  a.OnFailedToLoad.Add(relay2(&AdMediation::EmitAppOpenAdFailedEvent));
  a.OnFailedToPlay.Add(relay2(&AdMediation::EmitAppOpenAdFailedToPlayEvent));
}

void ApplovinAdMediation::LoadAppOpenAd() {
  // Repeated calls are harmless: AdmobAppOpenAds::Load and LoadInterstitial each test their own
  // state first.
  switch (AppOpenAdsStyle) {
    case AppOpenAdsType::OnlyAdmob:
      if (admobAppOpenAds_) admobAppOpenAds_->Load();
      return;
    case AppOpenAdsType::AdmobAndInterstitial:
      if (admobAppOpenAds_) admobAppOpenAds_->Load();
      // Requested alongside the AdMob ad, so that ShowAppOpenAd has something to fall back on.
      LoadInterstitial();
      return;
  }
}

bool ApplovinAdMediation::IsAppOpenAdLoaded() const {
  const bool admob = admobAppOpenAds_ && admobAppOpenAds_->IsAvailable();
  switch (AppOpenAdsStyle) {
    case AppOpenAdsType::OnlyAdmob: return admob;
    // Either ad is enough here; an expired AdMob ad does not count, because IsAvailable tests the
    // time.
    case AppOpenAdsType::AdmobAndInterstitial: return admob || IsInterstitialLoaded();
  }
  return false;
}

bool ApplovinAdMediation::ShouldShowPreAdsDialogForAppOpenAds() const {
  // With OnlyAdmob this is false without asking the SDK.
  return AppOpenAdsStyle == AppOpenAdsType::AdmobAndInterstitial && IsInterstitialLoaded();
}

void ApplovinAdMediation::ShowAppOpenAd() {
  // The AdMob ad goes first whenever it is usable. With an expired one and a ready interstitial,
  // the second style shows the interstitial; if neither is ready, nothing is shown and no event is
  // raised.
  if (admobAppOpenAds_ && admobAppOpenAds_->IsAvailable()) {
    isInterstitialShownAsAppOpen_ = false;
    admobAppOpenAds_->Show();
    return;
  }
  if (AppOpenAdsStyle == AppOpenAdsType::AdmobAndInterstitial && IsInterstitialLoaded()) {
    // Set before the show, because the closing or failing event reads it and may come from another
    // thread.
    isInterstitialShownAsAppOpen_ = true;
    ShowInterstitial();
  }
}

std::unique_ptr<ApplovinAdMediation> ApplovinAdMediation::Clone() const {
  // The copy has its own relay and no AdMob object, and it hears no SDK events until its own
  // InitSdk adds the listener.
  auto copy = std::make_unique<ApplovinAdMediation>(Platform);
  CopyIdsTo(*copy);
  return copy;
}

// --- SDK events -------------------------------------------------------------

void ApplovinAdMediation::HandleAdEvent(const MaxAdEvent& e) {
  switch (e.kind) {
    case MaxAdKind::Banner: HandleBannerEvent(e); return;
    case MaxAdKind::Interstitial: HandleInterstitialEvent(e); return;
    case MaxAdKind::Rewarded: HandleRewardedAdEvent(e); return;
  }
}

void ApplovinAdMediation::HandleBannerEvent(const MaxAdEvent& e) {
  const std::string& id = e.adUnitId;
  switch (e.type) {
    case MaxEventType::Loaded: EmitBannerLoadedEvent(id); return;
    case MaxEventType::Expanded: EmitBannerExpandedEvent(id); return;
    case MaxEventType::Collapsed: EmitBannerCollapsedEvent(id); return;
    case MaxEventType::Clicked: EmitBannerClickedEvent(id); return;
    // The prefix tells load errors from play errors in the text: a message "no fill" is passed on
    // as "FailedToLoad:no fill".
    case MaxEventType::LoadFailed: EmitBannerFailedEvent(id, "FailedToLoad:" + e.errorMessage); return;
    case MaxEventType::RevenuePaid: EmitBannerRevenuePaid(id, RevenueOf(e)); return;
    // These need no report: a banner counts as shown once created and gives no reward.
    case MaxEventType::Displayed:
    case MaxEventType::DisplayFailed:
    case MaxEventType::Hidden:
    case MaxEventType::ReceivedReward: return;
  }
}

// An interstitial shown in the app-open ad's place closes and fails as the
// app-open ad.
void ApplovinAdMediation::HandleInterstitialEvent(const MaxAdEvent& e) {
  const std::string& id = e.adUnitId;
  switch (e.type) {
    // Loaded, shown, clicked and revenue events stay interstitial events even when the ad stands
    // in for the app-open ad.
    case MaxEventType::Loaded: EmitInterstitialLoadedEvent(id); return;
    case MaxEventType::Displayed: EmitInterstitialShownEvent(id); return;
    case MaxEventType::Clicked: EmitInterstitialClickedEvent(id); return;
    case MaxEventType::Hidden:
      // Reading the flag also clears it, so the next interstitial is reported as an ordinary one.
      if (isInterstitialShownAsAppOpen_.exchange(false)) {
        // The interstitial's hidden event is not emitted on this path, so its state is reset by
        // hand; otherwise LoadInterstitial would refuse every later load. It comes before the emit
        // so that a handler may load again at once.
        interstitialState_ = AdState::Idle;
        EmitAppOpenAdHiddenEvent(id);
      } else {
        EmitInterstitialHiddenEvent(id);
      }
      return;
    case MaxEventType::LoadFailed: EmitInterstitialFailedEvent(id, "FailedToLoad:" + e.errorMessage); return;
    case MaxEventType::DisplayFailed:
      if (isInterstitialShownAsAppOpen_.exchange(false)) {
        // A failed show ends the interstitial too, so the same reset is needed before the app-open
        // failure is raised.
        interstitialState_ = AdState::Idle;
        EmitAppOpenAdFailedToPlayEvent(id, "FailedToPlay:" + e.errorMessage);
      } else {
        EmitInterstitialFailedToPlayEvent(id, "FailedToPlay:" + e.errorMessage);
      }
      return;
    case MaxEventType::RevenuePaid: EmitInterstitialRevenuePaid(id, RevenueOf(e)); return;
    case MaxEventType::Expanded:
    case MaxEventType::Collapsed:
    case MaxEventType::ReceivedReward: return;
  }
}

void ApplovinAdMediation::HandleRewardedAdEvent(const MaxAdEvent& e) {
  const std::string& id = e.adUnitId;
  switch (e.type) {
    case MaxEventType::Loaded: EmitRewardedAdLoadedEvent(id); return;
    case MaxEventType::Displayed: EmitRewardedAdShownEvent(id); return;
    case MaxEventType::Clicked: EmitRewardedAdClickedEvent(id); return;
    case MaxEventType::Hidden: EmitRewardedAdHiddenEvent(id); return;
    case MaxEventType::ReceivedReward:
      // The reward is an event of its own, apart from Hidden. The amount becomes a float, which
      // holds whole numbers exactly up to 16,777,216.
      EmitRewardedAdReceivedRewardEvent(id, AdReward(e.reward.label, static_cast<float>(e.reward.amount)));
      return;
    case MaxEventType::LoadFailed: EmitRewardedAdFailedEvent(id, "FailedToLoad:" + e.errorMessage); return;
    case MaxEventType::DisplayFailed: EmitRewardedAdFailedToPlayEvent(id, "FailedToPlay:" + e.errorMessage); return;
    case MaxEventType::RevenuePaid: EmitRewardedAdRevenuePaid(id, RevenueOf(e)); return;
    case MaxEventType::Expanded:
    case MaxEventType::Collapsed: return;
  }
}

}  // namespace Tidekit::Ads
