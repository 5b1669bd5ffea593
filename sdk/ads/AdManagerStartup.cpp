// The ad manager's start-up: Init, the choice and start of the mediation,
// the ad units, the load loop that spaces SDK loads, and what the
// application's lifecycle (resume, rotation) asks of the ads.
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Prefabs.h"
#include "engine/scene/GameObject.h"
#include "sdk/ads/AdManager.h"
#include "sdk/ads/AdManagerRunner.h"
#include "sdk/ads/AdMediationRecords.h"
#include "sdk/analytics/AnalyticsBridge.h"
#include "sdk/ads/ApplovinAdMediation.h"
#include "sdk/ads/DummyAdMediation.h"
#include "sdk/ads/DummyAds.h"
#include "sdk/ads/conditions/ConditionFactory.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/core/ComponentExtensions.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/records/RecordStore.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace Tidekit::Ads {
namespace {

// An empty result matches no record in ChooseMediation and no Amazon ids in GetAmazonAdIds; the
// dummy mediation takes Android in its place.
std::optional<AdPlatform> AdRunningPlatform() {
  switch (engine::Application::Current().platform) {
    case engine::RuntimePlatform::Android: return AdPlatform::Android;
    case engine::RuntimePlatform::IPhonePlayer: return AdPlatform::IPhonePlayer;
    default: return std::nullopt;
  }
}

// The networks' test units, used by development builds in MediationTestAds.
template <class T>
std::unique_ptr<T> TestAdUnitRecord(AdPlatform platform, const char* prefix) {
  auto r = std::make_unique<T>(platform);
  const std::string os = platform == AdPlatform::Android ? "android" : "ios";
  // With prefix "max" on Android this gives "max-test-banner-android".
  r->BannerId = std::string(prefix) + "-test-banner-" + os;
  r->InterstitialId = std::string(prefix) + "-test-interstitial-" + os;
  r->RewardedVideoId = std::string(prefix) + "-test-rewarded-" + os;
  return r;
}

// Covers the same four networks on both platforms as the configured records, so ChooseMediation
// can match by type and platform in the same way. The returned vector owns the records.
std::vector<std::unique_ptr<AdMediation>> TestAdUnitRecords() {
  std::vector<std::unique_ptr<AdMediation>> records;
  records.push_back(TestAdUnitRecord<MopubAdMediation>(AdPlatform::Android, "mopub"));
  records.push_back(TestAdUnitRecord<MopubAdMediation>(AdPlatform::IPhonePlayer, "mopub"));
  records.push_back(TestAdUnitRecord<ApplovinAdMediation>(AdPlatform::Android, "max"));
  records.push_back(TestAdUnitRecord<ApplovinAdMediation>(AdPlatform::IPhonePlayer, "max"));
  auto iron = std::make_unique<IronsourceAdMediation>(AdPlatform::Android);
  iron->IronsourceAppKey = "ironsource-test-app-key";
  records.push_back(std::move(iron));
  records.push_back(std::make_unique<IronsourceAdMediation>(AdPlatform::IPhonePlayer));
  records.push_back(TestAdUnitRecord<AdmobAdMediation>(AdPlatform::Android, "admob"));
  records.push_back(TestAdUnitRecord<AdmobAdMediation>(AdPlatform::IPhonePlayer, "admob"));
  return records;
}

}  // namespace

// --- Init -----------------------------------------------------------------------

void AdManager::Init() {
  // A second call does nothing, which keeps a second lifecycle listener and a second load loop
  // from starting.
  if (isInitialized) return;
  isInitialized = true;
  isInitedAdMediation_ = false;
  isInitedAdUnits_ = false;
  if (setsDefaultConditions)
    SetConditionToShow(DefaultInterstitialKey,
                       Conditions::DefaultConditionFactory::CreateDefaultConditionToShowInterstitalAds());
  LoadData();
  // The callback captures no manager. It looks the instance up each time it runs and writes
  // nothing when none is loaded, so it can stay registered longer than the manager lives.
  IOUtility::EncryptedPrefs::RegisterSettingsRecord(IOUtility::SettingsRecord::AdData, [] {
    if (!AdManager::IsLoaded()) return;
    nlohmann::json j;
    to_json(j, AdManager::Instance().data_);
    Records::SetRecord(AdData::AdDataKey, j);
  });
  ListenToLifecycle();
  // Init starts only the load loop. The mediation and the ad units wait for InitAdMediation and
  // InitAdUnits, and turns that find the queue empty until then do no harm.
  ScheduleLoadTurn(intervalInitialAdLoadCorutine.TotalSeconds());
}

void AdManager::ListenToLifecycle() {
  // The listener captures a bare this, so the registration kept in lifecycleListener_ must not
  // outlive the manager.
  lifecycleListener_ = engine::Application::Current().AddLifecycleListener([this](const engine::LifecycleEvent& e) {
    switch (e.kind) {
      case engine::LifecycleEvent::Kind::Resume: OnResume(e.secondsAway); return;
      case engine::LifecycleEvent::Kind::OrientationChange: OnOrientationChanged(); return;
      // Named instead of left to a default, so a compiler that checks switches can point out a
      // newly added kind.
      case engine::LifecycleEvent::Kind::Suspend:
      case engine::LifecycleEvent::Kind::Quit: return;
    }
  });
}

// --- The load queue -------------------------------------------------------------

AdManagerRunner& AdManager::Runner() { return AdManagerRunner::Ensure(); }

// The runner survives scene loads and can outlast the manager, so the routine holds a weak token
// of it. Once alive_ is gone the action is dropped, which is what lets callers capture a bare
// this.
void AdManager::AfterRealtime(double seconds, std::function<void()> action) {
  std::weak_ptr<char> alive = alive_;
  ComponentExtensions::DoAfterSecondsRealtime(Runner(), static_cast<float>(seconds),
                                              [alive, action = std::move(action)] {
                                                if (!alive.expired()) action();
                                              });
}

void AdManager::ScheduleLoadTurn(double seconds) {
  AfterRealtime(seconds, [this] { RunLoadTurn(); });
}

// Runs at most one load per turn and then books the next turn, even when the queue was empty;
// otherwise the loop would end at the first idle turn. Three queued loads with a 5 second interval
// thus start about 5 seconds apart.
void AdManager::RunLoadTurn() {
  if (auto load = adLoadQueue_.PopNext()) load();
  ScheduleLoadTurn(intervalAdLoadCorutine.TotalSeconds());
}

void AdManager::EnqueueLoad(int priority, std::function<void()> action) {
  adLoadQueue_.Push(priority, std::move(action));
}

// The mediation and the position are looked at when the turn comes, not when the load is queued. A
// load may therefore be queued before a mediation is chosen, but if there is still none at its
// turn it is dropped and not queued again.
void AdManager::LoadBanner() {
  EnqueueLoad(loadPriorityBanner, [this] {
    if (adMediation_) adMediation_->LoadBanner(bannerPosition);
  });
}

void AdManager::LoadInterstitial() {
  EnqueueLoad(loadPriorityInterstitial, [this] {
    if (!adMediation_) return;
    adMediation_->LoadInterstitial();
    // Sent at the load's turn, so neither a load still waiting nor one dropped for want of a
    // mediation is reported as started.
    AnalyticsBridge::Send(Analytics::DefaultEventKeys::StartToLoadInterstitialAdKey());
  });
}

void AdManager::LoadRewardedAd() {
  EnqueueLoad(loadPriorityReward, [this] {
    if (!adMediation_) return;
    adMediation_->LoadRewardedAd();
    AnalyticsBridge::Send(Analytics::DefaultEventKeys::StartToLoadRewardAdKey());
  });
}

void AdManager::LoadAppOpenAd() {
  EnqueueLoad(loadPriorityAppOpen, [this] {
    if (adMediation_) adMediation_->LoadAppOpenAd();
  });
}

// --- Choosing the mediation -----------------------------------------------------

void AdManager::ChooseMediation() {
  // Each way out leaves adMediation_ set, to the dummy, a matching record or a placeholder, and
  // InitAdMediation relies on that when it uses the pointer right afterwards.
  const bool editor = engine::Application::Current().isEditor;
  // The editor takes the dummy whatever the settings say. Outside it, a build that isn't a
  // development build doesn't take this branch, even with mediationType Dummy.
  usesDummyAds_ = editor || (IsDevelopmentBuild() &&
                             (mediationType == AdMediationType::Dummy || modeInDevelopmentBuild == AdMode::LocalDummy));
  if (usesDummyAds_) {
    UseDummyMediation(AdRunningPlatform().value_or(AdPlatform::Android));
    return;
  }
  const auto running = AdRunningPlatform();
  // Entries may be null, and an unknown platform matches none. The first match wins; adMediation_
  // only points at it, and the record stays owned elsewhere.
  for (AdMediation* c : MediationCandidates())
    if (c && running && c->Platform == *running && c->Type == mediationType) {
      adMediation_ = c;
      return;
    }
  engine::Log::Error("AdManager: You must set valid ids.");
  // A plain AdMediation whose InitSdk reports success at once, so callers waiting for the start
  // still get their answer when no record fits.
  ownedMediation_ = std::make_unique<AdMediation>(AdMediationType::Dummy, AdPlatform::IPhonePlayer);
  ownedMediation_->BannerId = ownedMediation_->InterstitialId = ownedMediation_->RewardedVideoId = "unexpected";
  adMediation_ = ownedMediation_.get();
}

void AdManager::UseDummyMediation(AdPlatform platform) {
  engine::GameObject* screen = nullptr;
  // The built-in prefab has to be registered before Instantiate asks for it by name.
  if (dummyAdsTemplate == DummyAds::PrefabName) DummyAds::RegisterPrefab();
  if (!dummyAdsTemplate.empty()) screen = engine::Prefab::Instantiate(dummyAdsTemplate);
  // A missing screen and a screen without the component end alike: dummy is null and a bare object
  // is made below.
  DummyAds* dummy = screen ? screen->GetComponent<DummyAds>() : nullptr;
  if (!dummy) {
    engine::Log::Error("AdManager: the dummy ads template gives no DummyAds screen; a bare one is used.");
    auto& go = engine::GameObject::Create("DummyAds");
    dummy = &go.AddComponent<DummyAds>();
  }
  // Keeps the root and not just the screen's own object, since the component may sit deeper in the
  // template and a parent unloaded with its scene would take it along.
  engine::DontDestroyOnLoad(dummy->gameObject().transform().root().gameObject());
  dummyAds_ = dummy;
  ownedMediation_ = std::make_unique<DummyAdMediation>(engine::Ref<DummyAds>(dummy), platform);
  adMediation_ = ownedMediation_.get();
  // Starts the Android MAX record on whatever platform is running, creating it if needed. It
  // doesn't become adMediation_, so load requests still go to the dummy.
  if (initsMainMediationSdkInDummyAdMediation) {
    if (!maxAdIdsForAndroid) maxAdIdsForAndroid = std::make_unique<ApplovinAdMediation>(AdPlatform::Android);
    maxAdIdsForAndroid->InitSdk();
  }
}

AmazonAdIds AdManager::GetAmazonAdIds() const {
  // An empty optional equals neither platform, so elsewhere the caller gets default-constructed
  // ids.
  const auto running = AdRunningPlatform();
  if (running == AdPlatform::Android) return amazonAdIdsForAndroid;
  if (running == AdPlatform::IPhonePlayer) return amazonAdIdsForIos;
  return {};
}

std::vector<AdMediation*> AdManager::MediationCandidates() {
  // The pointers don't own their records and may be null here.
  if (!IsDevelopmentBuild() || modeInDevelopmentBuild != AdMode::MediationTestAds)
    return {mopubAdIdsForAndroid.get(), mopubAdIdsForIos.get(),          maxAdIdsForAndroid.get(),
            maxAdIdsForIos.get(),       ironsourceAdIdsForAndroid.get(), ironsourceAdIdsForIos.get(),
            admobAdIdsForAndroid.get(), admobAdIdsForIos.get()};
  // Built once and kept, because adMediation_ may point into these records and rebuilding them
  // would leave it dangling.
  if (testRecords_.empty()) testRecords_ = TestAdUnitRecords();
  std::vector<AdMediation*> candidates;
  for (auto& r : testRecords_) candidates.push_back(r.get());
  return candidates;
}

// --- Starting the mediation and the ad units ------------------------------------

void AdManager::InitAdMediation(std::function<void(bool)> done) {
  // A call during a running start only joins it. After a finished start, done runs with true
  // before this function returns, so the caller must be ready for that.
  if (isInitingAdMediation_) {
    AttachInitDone(std::move(done));
    return;
  }
  if (isInitedAdMediation_) {
    if (done) done(true);
    return;
  }
  isInitingAdMediation_ = true;
  // The order matters: the callbacks are attached to the mediation chosen here, and they must be
  // in place before InitSdk, because the base class reports from inside that call and a later
  // listener would miss it.
  ChooseMediation();
  AttachHandlers();
  AttachInitDone(std::move(done));
  adMediation_->InitSdk();
  Log("AdManager.InitAdMediation: " + ToString(adMediation_->Type), true);
}

// The start may report on the SDK's thread; the caller hears of it on the
// main thread, after the manager has marked the mediation started.
void AdManager::AttachInitDone(std::function<void(bool)> done) {
  if (!done) return;
  std::weak_ptr<char> alive = alive_;
  // The handler has to know its own id to remove itself, but Add returns the id only once the
  // handler exists. Both sides therefore share this int, where 0 means there is nothing to remove.
  auto id = std::make_shared<int>(0);
  *id = adMediation_->OnInitedSdk.Add([this, alive, done = std::move(done), id](bool success) {
    MainThreadActionContainer::AddActionOnUpdate(
        [this, alive, done, id, success] {
          // Tested when the queued action runs, since the manager may have gone between the SDK's
          // report and this update.
          if (alive.expired()) return;
          // Unsubscribes before calling done, so a new start made from within done isn't also
          // reported to this handler.
          if (*id) adMediation_->OnInitedSdk.Remove(*id);
          *id = 0;
          done(success);
        },
        true);
  });
}

void AdManager::InitAdUnits() {
  if (isInitedAdUnits_) return;
  Log("AdManager.InitAdUnits: " + (adMediation_ ? ToString(adMediation_->Type) : std::string("None")), true);
  MainThreadActionContainer::EnsureStarted();
  if (adMediation_) {
    // The banner is only set up here. The other formats are set up first and then queued, so their
    // loads wait for turns of the load loop.
    if (usesBanner) adMediation_->InitBanner();
    if (usesInterstitial) {
      adMediation_->InitInterstitial();
      LoadInterstitial();
    }
    if (usesRewardBasedVideo) {
      adMediation_->InitRewardedAd();
      LoadRewardedAd();
    }
    if (usesAppOpenAds) {
      adMediation_->InitAppOpenAd();
      LoadAppOpenAd();
    }
  }
  // Set with or without a mediation, and later calls return at the top, so the mediation must be
  // chosen before this is called.
  isInitedAdUnits_ = true;
  if (usesBanner) {
    if (showsBannerOnOpen) ShowBannerWithKey(DefaultBannerKey, bannerPosition);
    // The lifecycle listener has been running since Init; this flag is what makes
    // OnOrientationChanged act on its events.
    orientationSubscribed_ = true;
  }
}

void AdManager::UpdateConsentManagementPlatformStatus(std::function<void(bool, ConsentManagementPlatformStatus)> done) {
  // Without a mediation the caller is still answered, at once, with failure and an undefined
  // status.
  if (!adMediation_) {
    if (done) done(false, ConsentManagementPlatformStatus::Undefined);
    return;
  }
  adMediation_->UpdateConsentManagementPlatformStatus(std::move(done));
}

// --- Lifecycle ------------------------------------------------------------------

void AdManager::OnOrientationChanged() {
  if (!orientationSubscribed_ || !IsBannerShown()) return;
  // Request again for the new orientation, handing on the waiting callbacks.
  SuccessCallback onSuccess;
  FailureCallback onFailure;
  {
    // The lock covers only taking the two callbacks and is released before RequestBanner, so the
    // request and whatever it calls don't run under it.
    std::lock_guard lock(flightMutex_);
    std::tie(onSuccess, onFailure) = banner_.TakeCallbacks();
  }
  RequestBanner(DefaultBannerKey, bannerPosition, std::move(onSuccess), std::move(onFailure), /*reload=*/true);
}

void AdManager::OnResume(double secondsAway) {
  // Moves the time stamps on by the time away, so that time doesn't count as elapsed. An
  // interstitial at second 100, followed by an absence from 130 to 190, gets the stamp 160 and is
  // 30 seconds old on return. kNever is a marker and must not be shifted.
  if (datetimeOnLastInterstitial_ != kNever)
    datetimeOnLastInterstitial_ = datetimeOnLastInterstitial_.AddSeconds(secondsAway);
  if (datetimeOnLastRewardSuccess_ != kNever)
    datetimeOnLastRewardSuccess_ = datetimeOnLastRewardSuccess_.AddSeconds(secondsAway);
  if (!skipsAppOpenAdsOnce_) ShowAppOpenAdWithDialog(DefaultAppOpenKey);
  // Cleared on each resume, so a skip holds for one resume only.
  skipsAppOpenAdsOnce_ = false;
}

}  // namespace Tidekit::Ads
