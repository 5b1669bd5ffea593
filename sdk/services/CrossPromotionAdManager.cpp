/*
 * Chooses which other app to promote, adds tracking parameters to its links and sends requests
 * from a background thread. Init filters the presets, draws a starting index and starts a routine,
 * hosted by ApplicationStatusDetector, that asks the ad manager for the advertising id until one
 * arrives. SendRequest queues a URL for a single worker thread, which takes them in order. The
 * mutex guards the queue and the stop flag that the two threads share.
 */
#include "sdk/services/CrossPromotionAdManager.h"

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "sdk/ads/AdManager.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/services/ApplicationStatusDetector.h"

namespace Tidekit::CrossPromotion {

std::string CrossPromotionAdSetting::ClickLink() const {
  switch (trackingType) {
    case TrackingType::Adjust: return AdjustClickLink;
    case TrackingType::Tenjin: return AndroidClickLink;
  }
  return {};
}

std::string CrossPromotionAdSetting::ImpressionLink() const {
  switch (trackingType) {
    case TrackingType::Adjust: return AdjustImpressionLink;
    case TrackingType::Tenjin: return AndroidImpressionLink;
  }
  return {};
}

// A key absent from the JSON keeps the setting's present value, so partial entries are accepted.
void from_json(const nlohmann::json& j, CrossPromotionAdSetting& s) {
  s.AppTitleText = j.value("AppTitleText", s.AppTitleText);
  s.AppIdentifier = j.value("AppIdentifier", s.AppIdentifier);
  s.VideoClip = j.value("VideoClip", s.VideoClip);
  if (auto it = j.find("TrackingType"); it != j.end()) {
    // The type may be a name or a number: "Tenjin" or 0, "Adjust" or 1. Any other value throws
    // instead of falling back to a default.
    if (*it == "Tenjin" || *it == 0) {
      s.trackingType = TrackingType::Tenjin;
    } else if (*it == "Adjust" || *it == 1) {
      s.trackingType = TrackingType::Adjust;
    } else {
      throw std::invalid_argument("unknown TrackingType: " + it->dump());
    }
  }
  s.IOSClickLink = j.value("IOSClickLink", s.IOSClickLink);
  s.IOSImpressionLink = j.value("IOSImpressionLink", s.IOSImpressionLink);
  s.AndroidClickLink = j.value("AndroidClickLink", s.AndroidClickLink);
  s.AndroidImpressionLink = j.value("AndroidImpressionLink", s.AndroidImpressionLink);
  s.AdjustClickLink = j.value("AdjustClickLink", s.AdjustClickLink);
  s.AdjustImpressionLink = j.value("AdjustImpressionLink", s.AdjustImpressionLink);
}

void from_json(const nlohmann::json& j, CrossPromotionAdManager& m) {
  if (auto it = j.find("presetCrossPromotionAdSettings"); it != j.end()) {
    m.presetCrossPromotionAdSettings.settings.clear();
    // Takes either a bare list or an object holding it under "settings"; an object without that
    // key gives no entries. The conditional makes a temporary, which the reference keeps alive
    // through the loop.
    const nlohmann::json& list = it->is_object() ? it->value("settings", nlohmann::json::array()) : *it;
    for (const auto& entry : list) {
      CrossPromotionAdSetting s;
      from_json(entry, s);
      m.presetCrossPromotionAdSettings.settings.push_back(std::move(s));
    }
  }
}

CrossPromotionAdManager::CrossPromotionAdManager() = default;

CrossPromotionAdManager::~CrossPromotionAdManager() {
  askingId_.Stop();
  {
    std::lock_guard lock(mutex_);
    // Changed under the lock so the worker can't miss the wake-up between checking its condition
    // and going to sleep. Requests still queued are dropped.
    stopping_ = true;
    requests_.clear();
  }
  wake_.notify_all();
  // The worker uses this object's members, so it must end before they are destroyed. This waits
  // for a request already under way; if nothing was ever sent, there is no thread to join.
  if (worker_.joinable()) worker_.join();
}

void CrossPromotionAdManager::Init() {
  if (isInitialized) return;
  isInitialized = true;
  LoadData();
  engine::Engine* e = engine::Engine::CurrentOrNull();
  const auto platform = e ? e->application().platform : engine::RuntimePlatform::LinuxPlayer;
  PlatformString = platform == engine::RuntimePlatform::Android        ? "android"
                   : platform == engine::RuntimePlatform::IPhonePlayer ? "ios"
                                                                       : "";
  AdvertisingId.clear();
  if (e) {
    if (ApplicationStatusDetector* host = ApplicationStatusDetector::Instance())
      askingId_ = host->StartRoutine(AskForAdvertisingId());
  }
}

// Several asks may be outstanding at once, as each retry adds another. The shared flag lets only
// the first answer count, and the weak pointer keeps a late answer from touching a manager that is
// gone.
engine::Routine CrossPromotionAdManager::AskForAdvertisingId() {
  std::shared_ptr<bool> got = gotId_;
  std::weak_ptr<int> weak = lifetime_;
  while (!*got) {
    // Nothing to ask until the ad manager is there to answer.
    if (Ads::AdManager::IsLoaded()) {
      auto answered = [got, weak, this](const std::string& id) {
        if (*got || weak.expired()) return;
        *got = true;
        AdvertisingId = id;
      };
      Ads::AdManager::Instance().GetAdversitingID(answered);
    }
    // The answer may arrive inside the call above, in which case there is no need to wait.
    if (*got) break;
    co_yield engine::Wait::Seconds(AdvertisingIdRetrySeconds);
  }
}

void CrossPromotionAdManager::LoadData() {
  availableCrossPromotionAdSettings.clear();
  engine::Engine* e = engine::Engine::CurrentOrNull();
  const std::string self = e ? e->application().identifier : std::string();
  // The running app is left out, so it does not promote itself.
  for (const auto& s : presetCrossPromotionAdSettings.settings)
    if (s.AppIdentifier != self) availableCrossPromotionAdSettings.push_back(s);
  const int count = static_cast<int>(availableCrossPromotionAdSettings.size());
  // A draw of its own, seeded from the clock: the game's random sequence
  // (and so a seeded run's play) is not disturbed by the SDK's choice.
  engine::Random random(e ? static_cast<uint64_t>(e->clock().UtcNow().micros) : 0);
  currentCrossPromotionAdIndex = count > 0 ? random.Range(0, count) : 0;
}

// The pointer refers into the available list and becomes invalid when LoadData rebuilds it.
const CrossPromotionAdSetting* CrossPromotionAdManager::GetNextAvailableCrossPromotionAdSetting() {
  if (availableCrossPromotionAdSettings.empty()) return nullptr;
  const int count = static_cast<int>(availableCrossPromotionAdSettings.size());
  // Steps on before returning, so the entry drawn at load comes last in the first round: with 3
  // entries and index 1, the calls give 2, 0, then 1.
  currentCrossPromotionAdIndex = (currentCrossPromotionAdIndex + 1) % count;
  return &availableCrossPromotionAdSettings[currentCrossPromotionAdIndex];
}

// The link must not have a query yet, since the parameters start with a question mark. For Adjust,
// bundle com.example.game on Android adds ?campaign=com.example.game&adgroup=android. A Tenjin
// link built before the advertising id has arrived carries an empty one.
std::string CrossPromotionAdManager::AddLinkParameters(const std::string& link,
                                                       const CrossPromotionAdSetting& setting) const {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  const std::string bundleId = e ? e->application().identifier : std::string();
  switch (setting.trackingType) {
    case TrackingType::Tenjin:
      return link + "?advertising_id=" + AdvertisingId + "&bundle_id=" + bundleId + "&platform=" + PlatformString;
    case TrackingType::Adjust: return link + "?campaign=" + bundleId + "&adgroup=" + PlatformString;
  }
  return link;
}

void CrossPromotionAdManager::SendRequest(const std::string& url) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(url);
    // The thread starts with the first request. Checking under the lock keeps two callers from
    // both starting one.
    if (!worker_.joinable()) worker_ = std::thread([this] { RunWorker(); });
  }
  wake_.notify_one();
}

void CrossPromotionAdManager::RunWorker() {
  while (true) {
    std::string url;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
      // Stopping is checked ahead of the queue, so shutdown does not wait for the remaining
      // requests to be sent.
      if (stopping_) return;
      url = std::move(requests_.front());
      requests_.pop_front();
    }
    // The lock is released by now, so a slow request does not block SendRequest. The URL has
    // already left the queue: a failure is logged and not retried.
    auto http = Platform::ServiceSlot<Platform::IHttpClient>::Get();
    if (!http) {
      engine::Log::Error("Error While Sending: no HTTP client is installed");
      continue;
    }
    const Platform::HttpResponse response = http->Get(url, ImpressionTimeoutSeconds);
    if (!response.transportOk) {
      engine::Log::Error("Error While Sending: " + response.error);
    } else {
      engine::Log::Info("Received: " + response.body);
    }
  }
}

}  // namespace Tidekit::CrossPromotion
