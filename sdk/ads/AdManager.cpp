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
#include "sdk/ads/AnalyticsBridge.h"
#include "sdk/ads/ApplovinAdMediation.h"
#include "sdk/ads/DummyAdMediation.h"
#include "sdk/ads/DummyAds.h"
#include "sdk/ads/conditions/ConditionFactory.h"
#include "sdk/ads/ui/BannerBackground.h"
#include "sdk/ads/ui/PreAdsDialog.h"
#include "sdk/ads/ui/VelmoraPreAdsDialogAnimation.h"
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

bool DevelopmentBuild() { return engine::Application::Current().isDevelopmentBuild(); }

std::function<bool()>& ConsentQuery() {
  static std::function<bool()> query;
  return query;
}

std::optional<AdPlatform> RunningPlatform() {
  switch (engine::Application::Current().platform) {
    case engine::RuntimePlatform::Android: return AdPlatform::Android;
    case engine::RuntimePlatform::IPhonePlayer: return AdPlatform::IPhonePlayer;
    default: return std::nullopt;
  }
}

template <class E>
void ReadEnum(const nlohmann::json& j, const char* name, E& field, std::initializer_list<std::pair<const char*, E>> names) {
  auto it = j.find(name);
  if (it == j.end()) return;
  if (it->is_number_integer()) {
    field = static_cast<E>(it->get<int>());
    return;
  }
  if (it->is_string()) {
    for (auto& [n, v] : names)
      if (*it == n) {
        field = v;
        return;
      }
  }
  throw std::invalid_argument(std::string("AdManager.") + name + " has an unknown value");
}

std::string SecondsText(double s) { return Analytics::NumberText(s); }

// The networks' test units, used by development builds in MediationTestAds.
template <class T>
std::unique_ptr<T> TestRecord(AdPlatform platform, const char* prefix) {
  auto r = std::make_unique<T>(platform);
  const std::string os = platform == AdPlatform::Android ? "android" : "ios";
  r->BannerId = std::string(prefix) + "-test-banner-" + os;
  r->InterstitialId = std::string(prefix) + "-test-interstitial-" + os;
  r->RewardedVideoId = std::string(prefix) + "-test-rewarded-" + os;
  return r;
}

}  // namespace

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
  if (lifecycleListener_ != 0)
    if (auto* e = engine::Engine::CurrentOrNull()) e->application().RemoveLifecycleListener(lifecycleListener_);
  // The adapters go first: their SDK callbacks run into this manager.
  alive_.reset();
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

void from_json(const nlohmann::json& j, AdManager& m) {
  auto read = [&](const char* name, auto& field) {
    if (auto it = j.find(name); it != j.end()) it->get_to(field);
  };
  auto readIds = [&](const char* name, AdMediation& record) {
    if (auto it = j.find(name); it != j.end() && it->is_object()) ReadAdUnitIds(*it, record);
  };
  auto readAmazon = [&](const char* name, AmazonAdIds& ids) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_object()) return;
    auto get = [&](const char* n, std::string& f) {
      if (auto k = it->find(n); k != it->end() && k->is_string()) f = k->get<std::string>();
    };
    get("AppId", ids.AppId);
    get("BannerId", ids.BannerId);
    get("TabletBannerId", ids.TabletBannerId);
    get("InterstitialId", ids.InterstitialId);
    get("RewardedId", ids.RewardedId);
  };
  read("isAvailable", m.isAvailable);
  read("intervalToRerequest", m.intervalToRerequest);
  read("intervalToRerequestForFailed", m.intervalToRerequestForFailed);
  read("intervalInitialAdLoadCorutine", m.intervalInitialAdLoadCorutine);
  read("intervalAdLoadCorutine", m.intervalAdLoadCorutine);
  read("setsDefaultConditions", m.setsDefaultConditions);
  ReadEnum(j, "mediationType", m.mediationType,
           {{"Dummy", AdMediationType::Dummy}, {"MopubWaterfall", AdMediationType::MopubWaterfall},
            {"ApplovinMax", AdMediationType::ApplovinMax}, {"IronsourceLevelplay", AdMediationType::IronsourceLevelplay},
            {"AdmobOpenbidding", AdMediationType::AdmobOpenbidding}});
  readIds("mopubAdIdsForAndroid", *m.mopubAdIdsForAndroid);
  readIds("mopubAdIdsForIos", *m.mopubAdIdsForIos);
  readIds("maxAdIdsForAndroid", *m.maxAdIdsForAndroid);
  readIds("maxAdIdsForIos", *m.maxAdIdsForIos);
  readIds("ironsourceAdIdsForAndroid", *m.ironsourceAdIdsForAndroid);
  readIds("ironsourceAdIdsForIos", *m.ironsourceAdIdsForIos);
  readIds("admobAdIdsForAndroid", *m.admobAdIdsForAndroid);
  readIds("admobAdIdsForIos", *m.admobAdIdsForIos);
  read("usesBanner", m.usesBanner);
  read("showsBannerOnOpen", m.showsBannerOnOpen);
  ReadEnum(j, "bannerPosition", m.bannerPosition,
           {{"TopLeft", AdPosition::TopLeft}, {"TopCenter", AdPosition::TopCenter}, {"TopRight", AdPosition::TopRight},
            {"Centered", AdPosition::Centered}, {"BottomLeft", AdPosition::BottomLeft},
            {"BottomCenter", AdPosition::BottomCenter}, {"BottomRight", AdPosition::BottomRight}});
  read("bannerBackgroundTemplate", m.bannerBackgroundTemplate);
  if (auto it = j.find("bannerBackgroundColor"); it != j.end() && it->is_object()) {
    m.bannerBackgroundColor.r = it->value("r", 1.0f);
    m.bannerBackgroundColor.g = it->value("g", 1.0f);
    m.bannerBackgroundColor.b = it->value("b", 1.0f);
    m.bannerBackgroundColor.a = it->value("a", 1.0f);
  }
  read("usesInterstitial", m.usesInterstitial);
  read("usesRewardBasedVideo", m.usesRewardBasedVideo);
  read("usesAppOpenAds", m.usesAppOpenAds);
  read("showsAppOpenAds", m.showsAppOpenAds_);
  read("admobAppOpenAdIdForAndroid", m.admobAppOpenAdIdForAndroid);
  read("admobAppOpenAdIdForIos", m.admobAppOpenAdIdForIos);
  read("preAdsDialogTemplate", m.preAdsDialogTemplate);
  read("loadPriorityBanner", m.loadPriorityBanner);
  read("loadPriorityInterstitial", m.loadPriorityInterstitial);
  read("loadPriorityReward", m.loadPriorityReward);
  read("loadPriorityAppOpen", m.loadPriorityAppOpen);
  read("thresholdsForInterstitialImpressionEvent", m.thresholdsForInterstitialImpressionEvent);
  read("UsesApplovinConsentFlow", m.UsesApplovinConsentFlow);
  read("admobAppIdForAndroid", m.admobAppIdForAndroid);
  read("admobAppIdForIos", m.admobAppIdForIos);
  readAmazon("amazonAdIdsForAndroid", m.amazonAdIdsForAndroid);
  readAmazon("amazonAdIdsForIos", m.amazonAdIdsForIos);
  read("showsDebugLog", m.showsDebugLog);
  ReadEnum(j, "modeInDevelopmentBuild", m.modeInDevelopmentBuild,
           {{"MediationTestAds", AdMode::MediationTestAds}, {"SameAsRelease", AdMode::SameAsRelease},
            {"LocalDummy", AdMode::LocalDummy}});
  read("dummyAdsTemplate", m.dummyAdsTemplate);
  read("initsMainMediationSdkInDummyAdMediation", m.initsMainMediationSdkInDummyAdMediation);
  read("AppLovinSdkKey", m.AppLovinSdkKey);
}

// --- Lifecycle ---------------------------------------------------------------

void AdManager::Init() {
  if (isInitialized) return;
  isInitialized = true;
  isInitedAdMediation_ = false;
  isInitedAdUnits_ = false;
  if (setsDefaultConditions)
    SetConditionToShow(DefaultInterstitialKey,
                       Conditions::DefaultConditionFactory::CreateDefaultConditionToShowInterstitalAds());
  LoadData();
  IOUtility::EncryptedPrefs::RegisterSettingsRecord(IOUtility::SettingsRecord::AdData, [] {
    if (!AdManager::IsLoaded()) return;
    nlohmann::json j;
    to_json(j, AdManager::Instance().data_);
    Records::SetRecord(AdData::AdDataKey, j);
  });
  lifecycleListener_ = engine::Application::Current().AddLifecycleListener([this](const engine::LifecycleEvent& e) {
    switch (e.kind) {
      case engine::LifecycleEvent::Kind::Resume: OnResume(e.secondsAway); return;
      case engine::LifecycleEvent::Kind::OrientationChange: OnOrientationChanged(); return;
      case engine::LifecycleEvent::Kind::Suspend:
      case engine::LifecycleEvent::Kind::Quit: return;
    }
  });
  ScheduleLoadTurn(intervalInitialAdLoadCorutine.TotalSeconds());
}

AdManagerRunner& AdManager::Runner() { return AdManagerRunner::Ensure(); }

void AdManager::AfterRealtime(double seconds, std::function<void()> action) {
  std::weak_ptr<char> alive = alive_;
  ComponentExtensions::DoAfterSecondsRealtime(Runner(), static_cast<float>(seconds), [alive, action] {
    if (!alive.expired()) action();
  });
}

void AdManager::ScheduleLoadTurn(double seconds) {
  AfterRealtime(seconds, [this] { RunLoadTurn(); });
}

void AdManager::RunLoadTurn() {
  if (!adLoadQueue_.empty()) {
    auto action = adLoadQueue_.top().action;
    adLoadQueue_.pop();
    if (action) action();
  }
  ScheduleLoadTurn(intervalAdLoadCorutine.TotalSeconds());
}

void AdManager::EnqueueLoad(int priority, std::function<void()> action) {
  adLoadQueue_.push({priority, loadSequence_++, std::move(action)});
}

void AdManager::LoadBanner() {
  EnqueueLoad(loadPriorityBanner, [this] {
    if (adMediation_) adMediation_->LoadBanner(bannerPosition);
  });
}

void AdManager::LoadInterstitial() {
  EnqueueLoad(loadPriorityInterstitial, [this] {
    if (!adMediation_) return;
    adMediation_->LoadInterstitial();
    AnalyticsBridge::Send(DefaultEventKeys::StartToLoadInterstitialAdKey());
  });
}

void AdManager::LoadRewardedAd() {
  EnqueueLoad(loadPriorityReward, [this] {
    if (!adMediation_) return;
    adMediation_->LoadRewardedAd();
    AnalyticsBridge::Send(DefaultEventKeys::StartToLoadRewardAdKey());
  });
}

void AdManager::LoadAppOpenAd() {
  EnqueueLoad(loadPriorityAppOpen, [this] {
    if (adMediation_) adMediation_->LoadAppOpenAd();
  });
}

// --- Mediation -------------------------------------------------------------------

void AdManager::ChooseMediation() {
  const bool editor = engine::Application::Current().isEditor;
  const AdPlatform platform = RunningPlatform().value_or(AdPlatform::Android);
  usesDummyAds_ = editor || (DevelopmentBuild() && (mediationType == AdMediationType::Dummy ||
                                                   modeInDevelopmentBuild == AdMode::LocalDummy));
  if (usesDummyAds_) {
    engine::GameObject* screen = nullptr;
    if (dummyAdsTemplate == DummyAds::PrefabName) DummyAds::RegisterPrefab();
    if (!dummyAdsTemplate.empty()) screen = engine::Prefab::Instantiate(dummyAdsTemplate);
    DummyAds* dummy = screen ? screen->GetComponent<DummyAds>() : nullptr;
    if (!dummy) {
      engine::Log::Error("AdManager: the dummy ads template gives no DummyAds screen; a bare one is used.");
      auto& go = engine::GameObject::Create("DummyAds");
      dummy = &go.AddComponent<DummyAds>();
    }
    engine::DontDestroyOnLoad(dummy->gameObject().transform().root().gameObject());
    dummyAds_ = dummy;
    ownedMediation_ = std::make_unique<DummyAdMediation>(engine::Ref<DummyAds>(dummy), platform);
    adMediation_ = ownedMediation_.get();
    if (initsMainMediationSdkInDummyAdMediation) {
      if (!maxAdIdsForAndroid) maxAdIdsForAndroid = std::make_unique<ApplovinAdMediation>(AdPlatform::Android);
      maxAdIdsForAndroid->InitSdk();
    }
    return;
  }

  std::vector<AdMediation*> candidates;
  if (!DevelopmentBuild() || modeInDevelopmentBuild != AdMode::MediationTestAds) {
    candidates = {mopubAdIdsForAndroid.get(),      mopubAdIdsForIos.get(),      maxAdIdsForAndroid.get(),
                  maxAdIdsForIos.get(),            ironsourceAdIdsForAndroid.get(), ironsourceAdIdsForIos.get(),
                  admobAdIdsForAndroid.get(),      admobAdIdsForIos.get()};
  } else {
    if (testRecords_.empty()) {
      testRecords_.push_back(TestRecord<MopubAdMediation>(AdPlatform::Android, "mopub"));
      testRecords_.push_back(TestRecord<MopubAdMediation>(AdPlatform::IPhonePlayer, "mopub"));
      testRecords_.push_back(TestRecord<ApplovinAdMediation>(AdPlatform::Android, "max"));
      testRecords_.push_back(TestRecord<ApplovinAdMediation>(AdPlatform::IPhonePlayer, "max"));
      auto iron = std::make_unique<IronsourceAdMediation>(AdPlatform::Android);
      iron->IronsourceAppKey = "ironsource-test-app-key";
      testRecords_.push_back(std::move(iron));
      testRecords_.push_back(std::make_unique<IronsourceAdMediation>(AdPlatform::IPhonePlayer));
      testRecords_.push_back(TestRecord<AdmobAdMediation>(AdPlatform::Android, "admob"));
      testRecords_.push_back(TestRecord<AdmobAdMediation>(AdPlatform::IPhonePlayer, "admob"));
    }
    for (auto& r : testRecords_) candidates.push_back(r.get());
  }
  const auto running = RunningPlatform();
  for (AdMediation* c : candidates)
    if (c && running && c->Platform == *running && c->Type == mediationType) {
      adMediation_ = c;
      return;
    }
  engine::Log::Error("AdManager: You must set valid ids.");
  ownedMediation_ = std::make_unique<AdMediation>(AdMediationType::Dummy, AdPlatform::IPhonePlayer);
  ownedMediation_->BannerId = ownedMediation_->InterstitialId = ownedMediation_->RewardedVideoId = "unexpected";
  adMediation_ = ownedMediation_.get();
}

void AdManager::InitAdMediation(std::function<void(bool)> done) {
  std::weak_ptr<char> alive = alive_;
  // The start may report on the SDK's thread; the caller hears of it on the
  // main thread, after the manager has marked the mediation started.
  auto attachDone = [&] {
    if (!done) return;
    auto id = std::make_shared<int>(0);
    *id = adMediation_->OnInitedSdk.Add([this, alive, done, id](bool success) {
      MainThreadActionContainer::AddActionOnUpdate(
          [this, alive, done, id, success] {
            if (alive.expired()) return;
            if (*id) adMediation_->OnInitedSdk.Remove(*id);
            *id = 0;
            done(success);
          },
          true);
    });
  };
  if (isInitingAdMediation_) {
    attachDone();
    return;
  }
  if (isInitedAdMediation_) {
    if (done) done(true);
    return;
  }
  isInitingAdMediation_ = true;
  ChooseMediation();
  AttachHandlers();
  attachDone();
  adMediation_->InitSdk();
  Log("AdManager.InitAdMediation: " + ToString(adMediation_->Type), true);
}

void AdManager::InitAdUnits() {
  if (isInitedAdUnits_) return;
  Log("AdManager.InitAdUnits: " + (adMediation_ ? ToString(adMediation_->Type) : std::string("None")), true);
  MainThreadActionContainer::EnsureStarted();
  if (adMediation_) {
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
  isInitedAdUnits_ = true;
  if (usesBanner) {
    if (showsBannerOnOpen) ShowBannerWithKey(DefaultBannerKey, bannerPosition);
    orientationSubscribed_ = true;
  }
}

void AdManager::OnOrientationChanged() {
  if (!orientationSubscribed_ || !IsBannerShown()) return;
  // Request again for the new orientation, handing on the waiting callbacks.
  SuccessCallback onSuccess;
  FailureCallback onFailure;
  {
    std::lock_guard lock(flightMutex_);
    onSuccess = std::exchange(onSuccessBanner_, {});
    onFailure = std::exchange(onFailureBanner_, {});
  }
  RequestBanner(DefaultBannerKey, bannerPosition, std::move(onSuccess), std::move(onFailure), /*reload=*/true);
}

void AdManager::UpdateConsentManagementPlatformStatus(std::function<void(bool, ConsentManagementPlatformStatus)> done) {
  if (!adMediation_) {
    if (done) done(false, ConsentManagementPlatformStatus::Undefined);
    return;
  }
  adMediation_->UpdateConsentManagementPlatformStatus(std::move(done));
}

bool AdManager::IsBannerShown() const { return adMediation_ && adMediation_->bannerState() == AdMediation::AdState::Shown; }

ConsentManagementPlatformStatus AdManager::GetConsentManagementPlatformStatus() const {
  return adMediation_ ? adMediation_->GetConsentManagementPlatformStatus() : ConsentManagementPlatformStatus::Undefined;
}

bool AdManager::ShouldShowPreAdsDialogForAppOpenAds() const {
  return adMediation_ && adMediation_->ShouldShowPreAdsDialogForAppOpenAds();
}

AmazonAdIds AdManager::GetAmazonAdIds() const {
  const auto running = RunningPlatform();
  if (running == AdPlatform::Android) return amazonAdIdsForAndroid;
  if (running == AdPlatform::IPhonePlayer) return amazonAdIdsForIos;
  return {};
}

UI::PreAdsDialog* AdManager::preAdsDialog() {
  if (auto* d = preAdsDialog_.get()) return d;
  if (preAdsDialogTemplate.empty()) return nullptr;
  if (preAdsDialogTemplate == UI::PreAdsDialog::PrefabName) UI::PreAdsDialog::RegisterPrefab();
  if (preAdsDialogTemplate == Velmora::VelmoraPreAdsDialogAnimation::PrefabName)
    Velmora::VelmoraPreAdsDialogAnimation::RegisterPrefab();
  engine::GameObject* go = engine::Prefab::Has(preAdsDialogTemplate) ? engine::Prefab::Instantiate(preAdsDialogTemplate)
                                                                     : nullptr;
  UI::PreAdsDialog* dialog = go ? go->GetComponentInChildren<UI::PreAdsDialog>(true) : nullptr;
  if (!dialog) {
    if (!preAdsDialogTried_) engine::Log::Error("Failed to instantiate PreAdsDialog.");
    preAdsDialogTried_ = true;
    if (go) engine::Destroy(*go);
    return nullptr;
  }
  engine::DontDestroyOnLoad(*go);
  go->SetActive(false);
  preAdsDialog_ = dialog;
  return dialog;
}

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
  if (!was && value && usesAppOpenAds) LoadAppOpenAd();
}

void AdManager::SetAppOpenAdsStyle(AdMediation::AppOpenAdsType style) {
  if (adMediation_) adMediation_->AppOpenAdsStyle = style;
}

// --- Conditions and times --------------------------------------------------------

bool AdManager::ShouldShowAd(const std::string& key) const {
  if (key.empty()) return true;
  auto it = conditionsToShow_.find(key);
  if (it == conditionsToShow_.end() || !it->second) return true;
  return it->second->IsSatisfied();
}

void AdManager::SetConditionToShow(const std::string& key, Conditions::ConditionPtr condition) {
  if (key.empty() || !condition) return;
  conditionsToShow_[key] = std::move(condition);
}

engine::DateTime AdManager::Now() const { return engine::Engine::Current().clock().Now(); }

double AdManager::GetTimeSpanFromLastInterstitial() const { return Now().SecondsSince(datetimeOnLastInterstitial_); }
double AdManager::GetTimeSpanFromLastRewardSuccess() const { return Now().SecondsSince(datetimeOnLastRewardSuccess_); }

void AdManager::OnResume(double secondsAway) {
  if (datetimeOnLastInterstitial_ != kNever) datetimeOnLastInterstitial_ = datetimeOnLastInterstitial_.AddSeconds(secondsAway);
  if (datetimeOnLastRewardSuccess_ != kNever)
    datetimeOnLastRewardSuccess_ = datetimeOnLastRewardSuccess_.AddSeconds(secondsAway);
  if (!skipsAppOpenAdsOnce_) ShowAppOpenAdWithDialog(DefaultAppOpenKey);
  skipsAppOpenAdsOnce_ = false;
}

// --- Consent, network and logging -------------------------------------------------

void AdManager::SetConsentQuery(std::function<bool()> query) { ConsentQuery() = std::move(query); }

bool AdManager::IsConsentedToQuillon() {
  if (auto& q = ConsentQuery()) return q();
  auto record = Records::LoadRecord("consent");
  if (!record) return false;
  auto it = record->find("ConsentToQuillon");
  return it != record->end() && it->is_number_integer() && it->get<int>() == 1;
}

bool AdManager::NetworkReachable() const {
  return engine::Application::Current().internetReachability != engine::NetworkReachability::NotReachable;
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
  MainThreadActionContainer::AddActionOnUpdate(
      [line] {
        const bool editor = engine::Application::Current().isEditor;
        if (DevelopmentBuild() && (AnalyticsBridge::Get()->IsDemoBundleId() || editor)) engine::Log::Info(line);
      },
      true);
}

// --- Banner -----------------------------------------------------------------------

void AdManager::ShowBanner(SuccessCallback s, FailureCallback f) {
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

void AdManager::RequestBanner(const std::string& key, AdPosition position, SuccessCallback onSuccess,
                              FailureCallback onFailure, bool reload) {
  if (!isAvailable || !usesBanner) return SendFailure(onFailure, AdError::NotAvailable);
  if (!IsConsentedToQuillon()) return SendFailure(onFailure, AdError::NotDecidedConsent);
  if (!isInitedAdUnits_) return SendFailure(onFailure, AdError::NotInitedYet);
  if (!ShouldShowAd(key)) return SendFailure(onFailure, AdError::SkippedByConditionToShow);
  std::weak_ptr<char> alive = alive_;
  auto success = [this, alive, onSuccess] {
    if (!alive.expired() && adMediation_ && adMediation_->ShouldShowTideCommonBannerBackground())
      if (auto* b = BannerBackground()) b->Show(bannerBackgroundColor);
    if (onSuccess) onSuccess();
  };
  bannerPosition = position;
  // The banner already up serves the request: no second banner is loaded
  // (the game asks again on every scene load).
  if (!reload && IsBannerShown()) {
    {
      std::lock_guard lock(flightMutex_);
      bannerKey_ = key;
    }
    success();
    return;
  }
  FailureCallback replaced;
  {
    std::lock_guard lock(flightMutex_);
    bannerKey_ = key;
    onSuccessBanner_ = std::move(success);
    replaced = std::exchange(onFailureBanner_, std::move(onFailure));
  }
  // One request waits at a time; the one it replaces is answered rather
  // than forgotten, as for the full-screen types.
  SendFailure(replaced, AdError::FailedToPlay);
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
    bannerBackground_ = nullptr;
  }
  if (adMediation_) adMediation_->DestroyBanner();
}

// --- Interstitial -----------------------------------------------------------------

AdError AdManager::EnsureCanShowInterstitial(const std::string& key) const {
  if (!isAvailable || !usesInterstitial) return AdError::NotAvailable;
  if (!IsConsentedToQuillon()) return AdError::NotDecidedConsent;
  if (!isInitedAdUnits_) return AdError::NotInitedYet;
  if (!ShouldShowAd(key)) return AdError::SkippedByConditionToShow;
  if (adMediation_ && adMediation_->IsInterstitialLoaded()) return AdError::None;
  return NetworkReachable() ? AdError::NotLoadedYet : AdError::NotInternetReachable;
}

bool AdManager::IsInterstitialLoaded() const { return adMediation_ && adMediation_->IsInterstitialLoaded(); }

void AdManager::ShowInterstitial(SuccessCallback s, FailureCallback f, StartCallback st) {
  ShowInterstitialWithKey(DefaultInterstitialKey, std::move(s), std::move(f), std::move(st));
}

void AdManager::ShowInterstitialWithKey(const std::string& key, SuccessCallback onSuccess, FailureCallback onFailure,
                                        StartCallback onStart) {
  const AdError code = EnsureCanShowInterstitial(key);
  if (code != AdError::None) {
    SendFailure(onFailure, code);
    if (code == AdError::NotLoadedYet) AnalyticsBridge::Send(DefaultEventKeys::NotLoadedInterstitialAdKey(), key);
    return;
  }
  FailureCallback replaced;
  {
    std::lock_guard lock(flightMutex_);
    replaced = std::exchange(onFailureInterstitial_, std::move(onFailure));
    interstitialKey_ = key;
    onSuccessInterstitial_ = std::move(onSuccess);
  }
  // A request still waiting for its close gives way to this one, but is
  // answered rather than forgotten.
  SendFailure(replaced, AdError::FailedToPlay);
  if (onStart) onStart();
  skipsAppOpenAdsOnce_ = true;
  adMediation_->ShowInterstitial();
  Log("EventShowInterstitial: " + key);
  AnalyticsBridge::Send(DefaultEventKeys::StartInterstitialAdKey(), key);
  if (datetimeOnLastInterstitial_ != kNever) {
    const double seconds = GetTimeSpanFromLastInterstitial();
    Log("Interstitial interval end-start: " + SecondsText(seconds));
    AnalyticsBridge::Send(DefaultEventKeys::IntervalFromLastInterstitialKey(), seconds);
  }
}

void AdManager::ShowInterstitialWithDialog(SuccessCallback s, FailureCallback f, StartCallback st) {
  ShowInterstitialWithDialog(DefaultInterstitialKey, std::move(s), std::move(f), std::move(st));
}

void AdManager::ShowInterstitialWithDialog(const std::string& key, SuccessCallback s, FailureCallback f,
                                           StartCallback st) {
  auto* dialog = preAdsDialog();
  if (dialog && dialog->delay > 0) {
    dialog->ShowInterstitialWithKey(key, std::move(s), std::move(f), std::move(st));
    return;
  }
  ShowInterstitialWithKey(key, std::move(s), std::move(f), std::move(st));
}

void AdManager::HideInterstitial() {
  if (!usesDummyAds_ || !adMediation_) return;
  adMediation_->HideInterstitial(0);
  skipsAppOpenAdsOnce_ = false;
}

// --- Rewarded ---------------------------------------------------------------------

bool AdManager::IsRewardBasedVideoLoaded() const { return adMediation_ && adMediation_->IsRewardedAdLoaded(); }

void AdManager::ShowRewardBasedVideo(RewardCallback s, FailureCallback f, StartCallback st) {
  ShowRewardBasedVideoWithKey(DefaultRewardKey, std::move(s), std::move(f), std::move(st));
}

void AdManager::ShowRewardBasedVideoWithKey(const std::string& key, RewardCallback onSuccess, FailureCallback onFailure,
                                            StartCallback onStart) {
  AdError code = AdError::None;
  if (!isAvailable || !usesRewardBasedVideo) code = AdError::NotAvailable;
  else if (!isInitedAdUnits_) code = AdError::NotInitedYet;
  else if (!IsConsentedToQuillon()) code = AdError::NotDecidedConsent;
  else if (!ShouldShowAd(key)) code = AdError::SkippedByConditionToShow;
  else if (!IsRewardBasedVideoLoaded()) code = NetworkReachable() ? AdError::NotLoadedYet : AdError::NotInternetReachable;
  if (code != AdError::None) {
    if (!onFailure) return;
    if (code == AdError::NotLoadedYet) AnalyticsBridge::Send(DefaultEventKeys::NotLoadedRewardAdKey(), key);
    onFailure(code);
    return;
  }
  FailureCallback replaced;
  {
    std::lock_guard lock(flightMutex_);
    replaced = std::exchange(onFailureRewardBasedVideo_, std::move(onFailure));
    rewardKey_ = key;
    onSuccessRewardBasedVideo_ = std::move(onSuccess);
  }
  SendFailure(replaced, AdError::FailedToPlay);
  if (onStart) onStart();
  skipsAppOpenAdsOnce_ = true;
  adMediation_->ShowRewardedAd();
}

void AdManager::HideRewardBasedVideo() {
  if (!usesDummyAds_ || !adMediation_) return;
  adMediation_->HideRewardedAd(AdReward("Dummy", 1));
}

// --- App-open ---------------------------------------------------------------------

AdError AdManager::EnsureCanShowAppOpenAd(const std::string& key) const {
  if (!isAvailable || !usesAppOpenAds) return AdError::NotAvailable;
  if (!IsConsentedToQuillon()) return AdError::NotDecidedConsent;
  if (!isInitedAdUnits_) return AdError::NotInitedYet;
  if (!showsAppOpenAds_ || !ShouldShowAd(key)) return AdError::SkippedByConditionToShow;
  if (IsAppOpenAdLoaded()) return AdError::None;
  return NetworkReachable() ? AdError::NotLoadedYet : AdError::NotInternetReachable;
}

bool AdManager::IsAppOpenAdLoaded() const { return adMediation_ && adMediation_->IsAppOpenAdLoaded(); }

void AdManager::ShowAppOpenAd(SuccessCallback s, FailureCallback f, StartCallback st) {
  ShowAppOpenAdWithKey(DefaultAppOpenKey, std::move(s), std::move(f), std::move(st));
}

void AdManager::ShowAppOpenAdWithKey(const std::string& key, SuccessCallback onSuccess, FailureCallback onFailure,
                                     StartCallback onStart) {
  const AdError code = EnsureCanShowAppOpenAd(key);
  if (code != AdError::None) return SendFailure(onFailure, code);
  std::weak_ptr<char> alive = alive_;
  FailureCallback replaced;
  {
    std::lock_guard lock(flightMutex_);
    appOpenKey_ = key;
    onSuccessAppOpen_ = [this, alive, onSuccess] {
      if (!alive.expired()) skipsAppOpenAdsOnce_ = false;
      if (onSuccess) onSuccess();
    };
    replaced = std::exchange(onFailureAppOpen_, [this, alive, onFailure](AdError e) {
      if (!alive.expired()) skipsAppOpenAdsOnce_ = false;
      if (onFailure) onFailure(e);
    });
  }
  SendFailure(replaced, AdError::FailedToPlay);
  if (onStart) onStart();
  skipsAppOpenAdsOnce_ = true;
  adMediation_->ShowAppOpenAd();
}

void AdManager::ShowAppOpenAdWithDialog(SuccessCallback s, FailureCallback f, StartCallback st) {
  ShowAppOpenAdWithDialog(DefaultAppOpenKey, std::move(s), std::move(f), std::move(st));
}

void AdManager::ShowAppOpenAdWithDialog(const std::string& key, SuccessCallback onSuccess, FailureCallback onFailure,
                                        StartCallback onStart) {
  std::weak_ptr<char> alive = alive_;
  auto start = [this, alive, onStart] {
    if (!alive.expired()) OnAppOpenStarted.Invoke();
    if (onStart) onStart();
  };
  auto success = [this, alive, onSuccess] {
    if (!alive.expired()) OnAppOpenEnded.Invoke();
    if (onSuccess) onSuccess();
  };
  auto failure = [this, alive, onFailure](AdError e) {
    if (!alive.expired()) OnAppOpenEnded.Invoke();
    if (onFailure) onFailure(e);
  };
  auto* dialog = ShouldShowPreAdsDialogForAppOpenAds() ? preAdsDialog() : nullptr;
  if (dialog && dialog->delay > 0) {
    dialog->ShowAppOpenAdWithKey(key, success, failure, start);
    return;
  }
  ShowAppOpenAdWithKey(key, success, failure, start);
}

void AdManager::HideAppOpen() {
  if (usesDummyAds_ && adMediation_) adMediation_->HideAppOpenAd(0);
}

// --- Advertising id and data -----------------------------------------------------

void AdManager::GetAdversitingID(std::function<void(const std::string&)> onGotId) {
  auto status = Platform::AdSdkRegistry::TrackingStatus();
  if (!status) {
    engine::Log::Error("ERROR: the advertising identifier is not available");
    if (onGotId) onGotId("");
    return;
  }
  status->RequestAdvertisingIdentifier([onGotId](const std::string& id, bool, const std::string& error) {
    MainThreadActionContainer::AddActionOnUpdate(
        [onGotId, id, error] {
          if (!error.empty()) engine::Log::Error("ERROR: " + error);
          if (onGotId) onGotId(id);
        },
        true);
  });
}

void AdManager::LoadData() {
  data_ = AdData{};
  if (auto j = Records::LoadRecord(AdData::AdDataKey)) from_json(*j, data_);
}

void AdManager::SaveData() {
  nlohmann::json j;
  to_json(j, data_);
  Records::SaveRecord(AdData::AdDataKey, j);
}

void AdManager::ResetData() {
  if (!DevelopmentBuild()) return;
  Records::DeleteRecord(AdData::AdDataKey);
  data_ = AdData{};
}

}  // namespace Tidekit::Ads
