/*
 * Takes the game's requests to show ads, checks them, and passes the accepted ones to the
 * mediation adapter. Interstitial and rewarded requests go through StartShow, which asks
 * EnsureCanShow and then calls Refuse or AcceptShow; app-open requests call these steps themselves
 * to wrap the callbacks, and banners go through RequestBanner. Each type has one slot for a
 * waiting request, written under flightMutex_, and a newer request answers the older one with
 * FailedToPlay. Callbacks that can outlast the manager hold a weak_ptr to alive_ and test it
 * before touching members.
 */
#include "sdk/ads/AdManager.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Prefabs.h"
#include "engine/scene/GameObject.h"
#include "sdk/ads/AdManagerRunner.h"
#include "sdk/ads/AdMediationRecords.h"
#include "sdk/analytics/AnalyticsBridge.h"
#include "sdk/ads/ApplovinAdMediation.h"
#include "sdk/ads/DummyAdMediation.h"
#include "sdk/ads/DummyAds.h"
#include "sdk/ads/conditions/ConditionFactory.h"
#include "sdk/ads/ui/BannerBackground.h"
#include "sdk/ads/ui/PreAdsDialog.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/analytics/EventKey.h"
#include "sdk/core/ComponentExtensions.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/platform/AdSdkRegistry.h"
#include "sdk/platform/ITrackingStatus.h"
#include "sdk/records/RecordStore.h"
#include "sdk/records/UserDataManager.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace Tidekit::Ads {
namespace {

using Analytics::DefaultEventKeys;

// A function-local static, built on first use and shared by the whole process rather than by one
// manager. It stays empty until SetConsentQuery fills it.
std::function<bool()>& ConsentQuery() {
  static std::function<bool()> query;
  return query;
}

std::string SecondsText(double s) { return Analytics::NumberText(s); }

}  // namespace

// Creates an adapter for each network on both platforms, whichever one is running. None is chosen
// here, which is why other methods test adMediation_ before using it.
AdManager::AdManager()
    : mopubAdIdsForAndroid(std::make_unique<MopubAdMediation>(AdPlatform::Android)),
      mopubAdIdsForIos(std::make_unique<MopubAdMediation>(AdPlatform::IPhonePlayer)),
      maxAdIdsForAndroid(std::make_unique<ApplovinAdMediation>(AdPlatform::Android)),
      maxAdIdsForIos(std::make_unique<ApplovinAdMediation>(AdPlatform::IPhonePlayer)),
      ironsourceAdIdsForAndroid(std::make_unique<IronsourceAdMediation>(AdPlatform::Android)),
      ironsourceAdIdsForIos(std::make_unique<IronsourceAdMediation>(AdPlatform::IPhonePlayer)),
      admobAdIdsForAndroid(std::make_unique<AdmobAdMediation>(AdPlatform::Android)),
      admobAdIdsForIos(std::make_unique<AdmobAdMediation>(AdPlatform::IPhonePlayer)),
      dummyAdsTemplate(DummyAds::PrefabName) {}

AdManager::~AdManager() {
  // An id of 0 means no listener was added. The engine may already be gone at this point, hence
  // CurrentOrNull rather than Current.
  if (lifecycleListener_ != 0)
    if (auto* e = engine::Engine::CurrentOrNull()) e->application().RemoveLifecycleListener(lifecycleListener_);
  // The adapters go first: their SDK callbacks run into this manager.
  alive_.reset();
  // alive_ is reset before this, so if an adapter still answers while it is being destroyed, the
  // wrapped callbacks find their weak_ptr expired and leave the members alone.
  ownedMediation_.reset();
  testRecords_.clear();
  maxAdIdsForAndroid.reset();
  maxAdIdsForIos.reset();
  mopubAdIdsForAndroid.reset();
  mopubAdIdsForIos.reset();
  ironsourceAdIdsForAndroid.reset();
  ironsourceAdIdsForIos.reset();
  admobAdIdsForAndroid.reset();
  admobAdIdsForIos.reset();
}

bool AdManager::IsDevelopmentBuild() { return engine::Application::Current().isDevelopmentBuild(); }

bool AdManager::IsBannerShown() const {
  return adMediation_ && adMediation_->bannerState() == AdMediation::AdState::Shown;
}

// Gives Undefined as long as there is no adapter, so it can be asked before one is chosen.
ConsentManagementPlatformStatus AdManager::GetConsentManagementPlatformStatus() const {
  return adMediation_ ? adMediation_->GetConsentManagementPlatformStatus() : ConsentManagementPlatformStatus::Undefined;
}

bool AdManager::ShouldShowPreAdsDialogForAppOpenAds() const {
  return adMediation_ && adMediation_->ShouldShowPreAdsDialogForAppOpenAds();
}

// Builds the dialog on first demand and keeps it. Null means there is none to use: the template is
// empty, its prefab is not registered, or the prefab has no PreAdsDialog. Callers then show the ad
// directly. A failed attempt is repeated on the next call, but its error is logged once.
UI::PreAdsDialog* AdManager::preAdsDialog() {
  if (auto* d = preAdsDialog_.get()) return d;
  if (preAdsDialogTemplate.empty()) return nullptr;
  // The SDK's own dialog registers itself; a game's own dialog is a prefab
  // the game has registered under the template's name.
  if (preAdsDialogTemplate == UI::PreAdsDialog::PrefabName) UI::PreAdsDialog::RegisterPrefab();
  engine::GameObject* go =
      engine::Prefab::Has(preAdsDialogTemplate) ? engine::Prefab::Instantiate(preAdsDialogTemplate) : nullptr;
  UI::PreAdsDialog* dialog = go ? go->GetComponentInChildren<UI::PreAdsDialog>(true) : nullptr;
  if (!dialog) {
    if (!preAdsDialogTried_) engine::Log::Error("Failed to instantiate PreAdsDialog.");
    preAdsDialogTried_ = true;
    // An instance without the component is useless, and since each call tries again, keeping it
    // would leave one more object behind every time.
    if (go) engine::Destroy(*go);
    return nullptr;
  }
  engine::DontDestroyOnLoad(*go);
  go->SetActive(false);
  preAdsDialog_ = dialog;
  return dialog;
}

// Built on first demand like the dialog, but a failure is not logged, since callers simply go on
// without a background. HideBanner and DestroyBanner read bannerBackground_ directly so that they
// never create one.
UI::BannerBackground* AdManager::BannerBackground() {
  if (auto* b = bannerBackground_.get()) return b;
  if (bannerBackgroundTemplate.empty()) return nullptr;
  if (bannerBackgroundTemplate == UI::BannerBackground::PrefabName) UI::BannerBackground::RegisterPrefab();
  engine::GameObject* go =
      engine::Prefab::Has(bannerBackgroundTemplate) ? engine::Prefab::Instantiate(bannerBackgroundTemplate) : nullptr;
  auto* b = go ? go->GetComponentInChildren<UI::BannerBackground>(true) : nullptr;
  if (!b) {
    if (go) engine::Destroy(*go);
    return nullptr;
  }
  bannerBackground_ = b;
  return b;
}

// --- App-open switches -------------------------------------------------------------

void AdManager::set_ShowsAppOpenAds(bool value) {
  const bool was = showsAppOpenAds_;
  showsAppOpenAds_ = value;
  // Only the change from off to on starts a load; setting true again does not ask for another.
  if (!was && value && usesAppOpenAds) LoadAppOpenAd();
}

void AdManager::SetAppOpenAdsStyle(AdMediation::AppOpenAdsType style) {
  if (adMediation_) adMediation_->AppOpenAdsStyle = style;
}

// --- Conditions and times --------------------------------------------------------

bool AdManager::ShouldShowAd(const std::string& key) const {
  if (key.empty()) return true;
  auto it = conditionsToShow_.find(key);
  // A condition can only hold an ad back: an empty key, or a key without a condition, passes.
  if (it == conditionsToShow_.end() || !it->second) return true;
  return it->second->IsSatisfied();
}

void AdManager::SetConditionToShow(const std::string& key, Conditions::ConditionPtr condition) {
  // A null condition is ignored and does not remove the one already set for the key; a non-null
  // one replaces it.
  if (key.empty() || !condition) return;
  conditionsToShow_[key] = std::move(condition);
}

engine::DateTime AdManager::Now() const { return engine::Engine::Current().clock().Now(); }

// The result is no real interval while the stored time is still kNever, so
// SendIntervalFromLastInterstitial tests for that first.
double AdManager::GetTimeSpanFromLastInterstitial() const { return Now().SecondsSince(datetimeOnLastInterstitial_); }
double AdManager::GetTimeSpanFromLastRewardSuccess() const { return Now().SecondsSince(datetimeOnLastRewardSuccess_); }

// --- Consent, network and logging -------------------------------------------------

void AdManager::SetConsentQuery(std::function<bool()> query) { ConsentQuery() = std::move(query); }

// A query that has been set decides alone. Otherwise the saved record does, and only the integer 1
// counts as consent: a missing record or field, true, "1" or 1.0 all give false.
bool AdManager::IsConsentedToQuillon() {
  if (auto& q = ConsentQuery()) return q();
  auto record = Records::LoadRecord("consent");
  if (!record) return false;
  auto it = record->find("ConsentToQuillon");
  return it != record->end() && it->is_number_integer() && it->get<int>() == 1;
}

void AdManager::SendFailure(const FailureCallback& onFailure, AdError error) const {
  if (onFailure) onFailure(error);
}

void AdManager::Log(const std::string& line, bool always) const {
  if (always) {
    engine::Log::Info(line);
    return;
  }
  if (!showsDebugLog) return;
  // The line is captured by value because the caller's string may be gone when the action runs.
  // The build is checked then too: the line is written only in a development build that has a demo
  // bundle id or runs in the editor.
  MainThreadActionContainer::AddActionOnUpdate(
      [line] {
        const bool editor = engine::Application::Current().isEditor;
        if (IsDevelopmentBuild() && (AnalyticsBridge::Get()->IsDemoBundleId() || editor)) engine::Log::Info(line);
      },
      true);
}

// --- The show requests ---------------------------------------------------------

template <class Success>
bool AdManager::StartShow(AdType type, AdRequest<Success>& request, const std::string& key, Success onSuccess,
                          FailureCallback onFailure, const StartCallback& onStart) {
  // The check comes before anything is stored, so a refused request leaves a waiting one and its
  // callbacks untouched. After false the caller must not answer again, since Refuse has dealt with
  // it.
  const AdError code = EnsureCanShow(type, key);
  if (code != AdError::None) {
    Refuse(type, key, code, onFailure);
    return false;
  }
  AcceptShow(type, request, key, std::move(onSuccess), std::move(onFailure), onStart);
  return true;
}

// Call it only after EnsureCanShow gave None, because ShowOnMediation uses adMediation_ without
// testing it. The order matters: fill the slot, answer the replaced request, run onStart, then
// show, so an adapter that answers at once finds the new callbacks in place.
template <class Success>
void AdManager::AcceptShow(AdType type, AdRequest<Success>& request, const std::string& key, Success onSuccess,
                           FailureCallback onFailure, const StartCallback& onStart) {
  FailureCallback replaced;
  {
    // The lock covers only the slot. The callbacks and the adapter run after it is released, so a
    // callback that asks for another ad does not do so under the lock.
    std::lock_guard lock(flightMutex_);
    request.key = key;
    request.onSuccess = std::move(onSuccess);
    replaced = std::exchange(request.onFailure, std::move(onFailure));
  }
  // A request still waiting for its close gives way to this one, but is
  // answered rather than forgotten.
  SendFailure(replaced, AdError::FailedToPlay);
  if (onStart) onStart();
  // Set before the ad goes up, so that the return to the app afterwards does not bring an app-open
  // ad on top of it.
  skipsAppOpenAdsOnce_ = true;
  ShowOnMediation(type);
}

void AdManager::Refuse(AdType type, const std::string& key, AdError code, const FailureCallback& onFailure) const {
  if (type == AdType::Rewarded) {
    // A refused rewarded request without a failure callback does nothing
    // at all, not even its event.
    if (!onFailure) return;
    // For rewarded ads the event goes out before the callback; for interstitials below it is the
    // other way round.
    if (code == AdError::NotLoadedYet) AnalyticsBridge::Send(DefaultEventKeys::NotLoadedRewardAdKey(), key);
    onFailure(code);
    return;
  }
  // Here the callback is optional: an interstitial that is not loaded sends its event even when
  // nobody passed one. An app-open refusal sends no event.
  SendFailure(onFailure, code);
  if (type == AdType::Interstitial && code == AdError::NotLoadedYet)
    AnalyticsBridge::Send(DefaultEventKeys::NotLoadedInterstitialAdKey(), key);
}

void AdManager::ShowOnMediation(AdType type) {
  switch (type) {
    case AdType::Banner: adMediation_->ShowBanner(); return;
    case AdType::Interstitial: adMediation_->ShowInterstitial(); return;
    case AdType::Rewarded: adMediation_->ShowRewardedAd(); return;
    case AdType::AppOpen: adMediation_->ShowAppOpenAd(); return;
  }
}

// --- Banner -----------------------------------------------------------------------

void AdManager::ShowBanner(SuccessCallback s, FailureCallback f) {
  // Without a position argument, the banner uses the position of the last request that passed the
  // check, because RequestBanner stores it in bannerPosition.
  RequestBanner(DefaultBannerKey, bannerPosition, std::move(s), std::move(f));
}
void AdManager::ShowBanner(AdPosition position, SuccessCallback s, FailureCallback f) {
  RequestBanner(DefaultBannerKey, position, std::move(s), std::move(f));
}
void AdManager::ShowBannerWithKey(const std::string& key, SuccessCallback s, FailureCallback f) {
  RequestBanner(key, bannerPosition, std::move(s), std::move(f));
}
void AdManager::ShowBannerWithKey(const std::string& key, AdPosition position, SuccessCallback s, FailureCallback f) {
  RequestBanner(key, position, std::move(s), std::move(f));
}

// Ends in one of three ways: a refusal answered at once, a shown banner that serves the request at
// once, or a filled slot followed by a load. Passing true for reload rules out the second, so a
// new banner is loaded even while one is up.
void AdManager::RequestBanner(const std::string& key, AdPosition position, SuccessCallback onSuccess,
                              FailureCallback onFailure, bool reload) {
  if (const AdError code = EnsureCanShow(AdType::Banner, key); code != AdError::None)
    return SendFailure(onFailure, code);
  std::weak_ptr<char> alive = alive_;
  // Success may arrive after the manager is gone, so alive is tested before any member is read.
  // The caller's own callback runs in either case, after the background is shown.
  auto success = [this, alive, onSuccess = std::move(onSuccess)] {
    if (!alive.expired() && adMediation_ && adMediation_->ShouldShowTideCommonBannerBackground())
      if (auto* b = BannerBackground()) b->Show(bannerBackgroundColor);
    if (onSuccess) onSuccess();
  };
  // Stored only after the check, so a refused request does not change the default position.
  bannerPosition = position;
  // The banner already up serves the request: no second banner is loaded
  // (the game asks again on every scene load).
  if (!reload && IsBannerShown()) {
    {
      // Only the key is taken over. This request is answered right below, so callbacks already
      // waiting in the slot stay there.
      std::lock_guard lock(flightMutex_);
      banner_.key = key;
    }
    success();
    return;
  }
  FailureCallback replaced;
  {
    std::lock_guard lock(flightMutex_);
    banner_.key = key;
    banner_.onSuccess = std::move(success);
    replaced = std::exchange(banner_.onFailure, std::move(onFailure));
  }
  // One request waits at a time; the one it replaces is answered rather
  // than forgotten, as for the full-screen types.
  SendFailure(replaced, AdError::FailedToPlay);
  // Comes after the slot is filled, so that a load which answers at once finds its callbacks.
  LoadBanner();
}

void AdManager::HideBanner() {
  if (adMediation_ && adMediation_->ShouldShowTideCommonBannerBackground())
    if (auto* b = bannerBackground_.get()) b->Hide();
  if (adMediation_) adMediation_->HideBanner();
}

void AdManager::DestroyBanner() {
  if (auto* b = bannerBackground_.get()) {
    engine::Destroy(b->gameObject());
    // Cleared so that the next BannerBackground() call builds a new one instead of returning the
    // destroyed object.
    bannerBackground_ = nullptr;
  }
  if (adMediation_) adMediation_->DestroyBanner();
}

// --- Interstitial -----------------------------------------------------------------

AdError AdManager::EnsureCanShowInterstitial(const std::string& key) const {
  return EnsureCanShow(AdType::Interstitial, key);
}

bool AdManager::IsInterstitialLoaded() const { return IsAdLoaded(AdType::Interstitial); }

void AdManager::ShowInterstitial(SuccessCallback s, FailureCallback f, const StartCallback& st) {
  ShowInterstitialWithKey(DefaultInterstitialKey, std::move(s), std::move(f), st);
}

void AdManager::ShowInterstitialWithKey(const std::string& key, SuccessCallback onSuccess, FailureCallback onFailure,
                                        const StartCallback& onStart) {
  // A refused request stops here, so the start event and the interval are sent for accepted
  // interstitials only.
  if (!StartShow(AdType::Interstitial, interstitial_, key, std::move(onSuccess), std::move(onFailure), onStart)) return;
  Log("EventShowInterstitial: " + key);
  AnalyticsBridge::Send(DefaultEventKeys::StartInterstitialAdKey(), key);
  SendIntervalFromLastInterstitial();
}

void AdManager::SendIntervalFromLastInterstitial() {
  // The first interstitial has no earlier one to measure from. Later, a stored time 90 seconds
  // back sends 90.
  if (datetimeOnLastInterstitial_ == kNever) return;
  const double seconds = GetTimeSpanFromLastInterstitial();
  Log("Interstitial interval end-start: " + SecondsText(seconds));
  AnalyticsBridge::Send(DefaultEventKeys::IntervalFromLastInterstitialKey(), seconds);
}

void AdManager::ShowInterstitialWithDialog(SuccessCallback s, FailureCallback f, const StartCallback& st) {
  ShowInterstitialWithDialog(DefaultInterstitialKey, std::move(s), std::move(f), st);
}

void AdManager::ShowInterstitialWithDialog(const std::string& key, SuccessCallback s, FailureCallback f,
                                           const StartCallback& st) {
  auto* dialog = preAdsDialog();
  // With no dialog, or a delay of 0, the ad is shown directly. Otherwise the callbacks are moved
  // into the dialog, and the return is needed because going on would pass emptied ones.
  if (dialog && dialog->delay > 0) {
    dialog->ShowInterstitialWithKey(key, std::move(s), std::move(f), st);
    return;
  }
  ShowInterstitialWithKey(key, std::move(s), std::move(f), st);
}

void AdManager::HideInterstitial() {
  // Works for dummy ads only; with a real network's adapter the call does nothing.
  if (!usesDummyAds_ || !adMediation_) return;
  adMediation_->HideInterstitial(0);
  // Takes back the skip set in AcceptShow, so that it is not left over to hold back a later
  // app-open ad.
  skipsAppOpenAdsOnce_ = false;
}

// --- Rewarded ---------------------------------------------------------------------

bool AdManager::IsRewardBasedVideoLoaded() const { return IsAdLoaded(AdType::Rewarded); }

void AdManager::ShowRewardBasedVideo(RewardCallback s, FailureCallback f, const StartCallback& st) {
  ShowRewardBasedVideoWithKey(DefaultRewardKey, std::move(s), std::move(f), st);
}

void AdManager::ShowRewardBasedVideoWithKey(const std::string& key, RewardCallback onSuccess, FailureCallback onFailure,
                                            const StartCallback& onStart) {
  // The result can be dropped: a refusal has already been handled in Refuse, and no start event is
  // sent here.
  StartShow(AdType::Rewarded, rewarded_, key, std::move(onSuccess), std::move(onFailure), onStart);
}

void AdManager::HideRewardBasedVideo() {
  if (!usesDummyAds_ || !adMediation_) return;
  adMediation_->HideRewardedAd(AdReward("Dummy", 1));
}

// --- App-open ---------------------------------------------------------------------

AdError AdManager::EnsureCanShowAppOpenAd(const std::string& key) const { return EnsureCanShow(AdType::AppOpen, key); }

bool AdManager::IsAppOpenAdLoaded() const { return IsAdLoaded(AdType::AppOpen); }

void AdManager::ShowAppOpenAd(SuccessCallback s, FailureCallback f, const StartCallback& st) {
  ShowAppOpenAdWithKey(DefaultAppOpenKey, std::move(s), std::move(f), st);
}

void AdManager::ShowAppOpenAdWithKey(const std::string& key, SuccessCallback onSuccess, FailureCallback onFailure,
                                     const StartCallback& onStart) {
  // The refusal goes to the caller unwrapped; an accepted request's answer
  // first ends the skip that its own return to the app would otherwise use.
  if (const AdError code = EnsureCanShow(AdType::AppOpen, key); code != AdError::None)
    return Refuse(AdType::AppOpen, key, code, onFailure);
  std::weak_ptr<char> alive = alive_;
  // The skip ends before the caller's callback runs. If that callback shows another ad, AcceptShow
  // sets the flag again, and clearing it afterwards would undo that.
  SuccessCallback success = [this, alive, onSuccess = std::move(onSuccess)] {
    if (!alive.expired()) skipsAppOpenAdsOnce_ = false;
    if (onSuccess) onSuccess();
  };
  FailureCallback failure = [this, alive, onFailure = std::move(onFailure)](AdError e) {
    if (!alive.expired()) skipsAppOpenAdsOnce_ = false;
    if (onFailure) onFailure(e);
  };
  AcceptShow(AdType::AppOpen, appOpen_, key, std::move(success), std::move(failure), onStart);
}

void AdManager::ShowAppOpenAdWithDialog(SuccessCallback s, FailureCallback f, const StartCallback& st) {
  ShowAppOpenAdWithDialog(DefaultAppOpenKey, std::move(s), std::move(f), st);
}

// Wraps the callbacks so that listeners hear of the ad's start and end. Without the dialog, a
// successful show runs in this order: OnAppOpenStarted, onStart, the ad, the end of the skip,
// OnAppOpenEnded, onSuccess. A request refused in ShowAppOpenAdWithKey raises OnAppOpenEnded with
// no OnAppOpenStarted before it, so listeners must not count on pairs.
void AdManager::ShowAppOpenAdWithDialog(const std::string& key, SuccessCallback onSuccess, FailureCallback onFailure,
                                        const StartCallback& onStart) {
  std::weak_ptr<char> alive = alive_;
  auto start = [this, alive, onStart] {
    if (!alive.expired()) OnAppOpenStarted.Invoke();
    if (onStart) onStart();
  };
  auto success = [this, alive, onSuccess = std::move(onSuccess)] {
    if (!alive.expired()) OnAppOpenEnded.Invoke();
    if (onSuccess) onSuccess();
  };
  auto failure = [this, alive, onFailure = std::move(onFailure)](AdError e) {
    if (!alive.expired()) OnAppOpenEnded.Invoke();
    if (onFailure) onFailure(e);
  };
  // The adapter is asked first, so the dialog is not even created when app-open ads do not want
  // it.
  auto* dialog = ShouldShowPreAdsDialogForAppOpenAds() ? preAdsDialog() : nullptr;
  if (dialog && dialog->delay > 0) {
    dialog->ShowAppOpenAdWithKey(key, std::move(success), std::move(failure), start);
    return;
  }
  ShowAppOpenAdWithKey(key, std::move(success), std::move(failure), start);
}

void AdManager::HideAppOpen() {
  // The skip flag needs no reset here, unlike in HideInterstitial: the callbacks wrapped in
  // ShowAppOpenAdWithKey clear it when the ad's answer arrives.
  if (usesDummyAds_ && adMediation_) adMediation_->HideAppOpenAd(0);
}

// --- Advertising id and data -----------------------------------------------------

void AdManager::GetAdversitingID(std::function<void(const std::string&)> onGotId) {
  auto status = Platform::AdSdkRegistry::TrackingStatus();
  if (!status) {
    engine::Log::Error("ERROR: the advertising identifier is not available");
    // This answer comes at once, inside the call, while the one below comes later from an update;
    // callers must cope with both.
    if (onGotId) onGotId("");
    return;
  }
  status->RequestAdvertisingIdentifier(
      [onGotId = std::move(onGotId)](const std::string& id, bool, const std::string& error) {
        // Log and callback run from the container's update, not wherever the answer arrived. The
        // id and error are copied because the references end with this call. After an error the
        // callback still gets the id as it was delivered.
        MainThreadActionContainer::AddActionOnUpdate(
            [onGotId, id, error] {
              if (!error.empty()) engine::Log::Error("ERROR: " + error);
              if (onGotId) onGotId(id);
            },
            true);
      });
}

void AdManager::LoadData() {
  // Reset first, because from_json fills only the members present in the record; the others would
  // keep counts from before the load.
  data_ = AdData{};
  if (auto j = Records::LoadRecord(AdData::AdDataKey)) from_json(*j, data_);
}

void AdManager::SaveData() {
  nlohmann::json j;
  to_json(j, data_);
  Records::SaveRecord(AdData::AdDataKey, j);
}

void AdManager::ResetData() {
  // Does nothing outside a development build. Record and memory are cleared together, or the next
  // SaveData would write the old totals back.
  if (!IsDevelopmentBuild()) return;
  Records::DeleteRecord(AdData::AdDataKey);
  data_ = AdData{};
}

}  // namespace Tidekit::Ads
