/*
 * Runs one app-open ad through load, show and release, keeping the ad, its expiry and its state
 * together under one mutex. Load asks the SDK, OnLoadResult stores the ad and Subscribe ties its
 * callbacks to the events. Closing or failing releases the ad, after which Load may start again.
 * Events are raised and the SDK's load and show calls made with the mutex free, because handlers
 * may call back into this object and the mutex is not recursive.
 */
#include "sdk/ads/AdmobAppOpenAds.h"

#include "engine/core/Engine.h"
#include "sdk/platform/AdSdkRegistry.h"
#include "sdk/platform/IAppOpenAdSdk.h"

namespace Tidekit::Ads {
namespace {
constexpr const char* kNullAd = "AdMob AppOpenAd is null.";
}

AdmobAppOpenAds::AdmobAppOpenAds(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {
  // Without an engine the clock stays null: IsAvailable then answers false, and Load treats a held
  // ad as expired.
  if (auto* e = engine::Engine::CurrentOrNull()) clock_ = &e->clock();
}

AdmobAppOpenAds::~AdmobAppOpenAds() {
  std::lock_guard lock(mutex_);
  Release();
}

bool AdmobAppOpenAds::IsAvailable() const {
  std::lock_guard lock(mutex_);
  return appOpenAd_ && clock_ && clock_->Now() < expireTime_;
}

AdMediation::AdState AdmobAppOpenAds::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void AdmobAppOpenAds::Release() {
  if (appOpenAd_) {
    // The callbacks go first, so that destroying the ad cannot report back through them.
    appOpenAd_->SetCallbacks({});
    appOpenAd_->Destroy();
    appOpenAd_.reset();
  }
  state_ = AdMediation::AdState::Idle;
}

void AdmobAppOpenAds::Load() {
  {
    std::lock_guard lock(mutex_);
    const bool expired = state_ == AdMediation::AdState::Loaded && (!clock_ || clock_->Now() >= expireTime_);
    if (expired) Release();
    if (state_ != AdMediation::AdState::Idle) return;
    Release();
    // Loading is set before the SDK is called, so a second Load meanwhile returns at the Idle
    // test. An empty id leaves the state Idle.
    if (!adUnitId_.empty()) state_ = AdMediation::AdState::Loading;
  }
  if (adUnitId_.empty()) {
    OnFailedToLoad.Invoke(adUnitId_, "Ad Unit ID must not be empty.");
    return;
  }
  auto sdk = Platform::AdSdkRegistry::AppOpenAdSdk();
  if (!sdk) {
    OnLoadResult(nullptr, std::string("AdMob app-open SDK is not available."));
    return;
  }
  std::weak_ptr<AdmobAppOpenAds> weak = weak_from_this();
  sdk->Load(adUnitId_, [weak](std::shared_ptr<Platform::IAppOpenAd> ad, const std::optional<std::string>& error) {
    if (auto self = weak.lock()) self->OnLoadResult(std::move(ad), error);
  });
}

void AdmobAppOpenAds::OnLoadResult(std::shared_ptr<Platform::IAppOpenAd> ad, const std::optional<std::string>& error) {
  if (!ad || error) {
    {
      std::lock_guard lock(mutex_);
      Release();
    }
    // An ad that arrives together with an error was not stored, so Release did not reach it.
    if (ad) ad->Destroy();
    OnFailedToLoad.Invoke(adUnitId_, error ? *error : std::string(kNullAd));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    appOpenAd_ = ad;
    state_ = AdMediation::AdState::Loaded;
    // The limit is 14,400 seconds: an ad loaded at 10:00 is available until just before 14:00.
    expireTime_ = clock_ ? clock_->Now().AddSeconds(kUsableSeconds) : engine::DateTime{};
  }
  Subscribe(ad);
  OnLoaded.Invoke(adUnitId_);
}

void AdmobAppOpenAds::Subscribe(const std::shared_ptr<Platform::IAppOpenAd>& ad) {
  std::weak_ptr<AdmobAppOpenAds> weak = weak_from_this();
  // Held weakly because the ad owns these callbacks; a strong pointer would make the ad keep
  // itself alive.
  std::weak_ptr<Platform::IAppOpenAd> weakAd = ad;
  Platform::AppOpenAdCallbacks cb;
  cb.onOpened = [weak] {
    if (auto self = weak.lock()) {
      {
        std::lock_guard lock(self->mutex_);
        self->state_ = AdMediation::AdState::Shown;
      }
      self->OnShown.Invoke(self->adUnitId_);
    }
  };
  cb.onClicked = [weak] {
    if (auto self = weak.lock()) self->OnClicked.Invoke(self->adUnitId_);
  };
  cb.onPaid = [weak, weakAd](int64_t micros, const std::string& currency, const std::string& precision) {
    auto self = weak.lock();
    auto a = weakAd.lock();
    if (!self) return;
    // The amount comes in millionths: 2,500 micros become 0.0025.
    AdRevenue revenue(static_cast<double>(micros) / 1000000.0, currency, a ? a->AdSourceName() : "", AdType::AppOpen,
                      a ? a->AdSourceInstanceName() : "", self->adUnitId_, precision);
    revenue.SetAdFormat("APPOPEN");
    self->OnRevenuePaid.Invoke(self->adUnitId_, revenue);
  };
  cb.onClosed = [weak] {
    if (auto self = weak.lock()) {
      {
        std::lock_guard lock(self->mutex_);
        // Released before OnHidden, so a handler that calls Load finds the state Idle.
        self->Release();
      }
      self->OnHidden.Invoke(self->adUnitId_);
    }
  };
  cb.onFailedToShow = [weak](const std::string& error) {
    if (auto self = weak.lock()) {
      {
        std::lock_guard lock(self->mutex_);
        self->Release();
      }
      self->OnFailedToPlay.Invoke(self->adUnitId_, error.empty() ? std::string(kNullAd) : error);
    }
  };
  ad->SetCallbacks(std::move(cb));
}

void AdmobAppOpenAds::Show() {
  std::shared_ptr<Platform::IAppOpenAd> ad;
  {
    std::lock_guard lock(mutex_);
    // The local copy keeps the ad alive through Show even if a callback releases the member
    // meanwhile.
    ad = appOpenAd_;
  }
  if (!ad) {
    OnFailedToLoad.Invoke(adUnitId_, "AdMob AppOpenAd is not loaded yet.");
    return;
  }
  ad->Show();
}

}  // namespace Tidekit::Ads
