#pragma once
// Shared pieces of the ad tests: a bridge that records the analytics the ad
// side sends, and a fixture with an engine on a manual clock, the main-thread
// dispatcher started, consent given and a clean SDK state per test.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/TestHost.h"
#include "engine/resources/Resources.h"
#include "sdk/ads/AdManager.h"
#include "sdk/ads/AdRevenue.h"
#include "sdk/ads/AnalyticsBridge.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/platform/AdSdkRegistry.h"

namespace adtest {

struct SentEvent {
  std::string name;
  std::vector<Tidekit::Analytics::EventValue> values;
};

class RecordingBridge final : public Tidekit::IAnalyticsBridge {
 public:
  bool SendEvent(const Tidekit::Analytics::IEventKey& key, std::vector<Tidekit::Analytics::EventValue> v) override {
    std::lock_guard lock(mutex_);
    events_.push_back({key.EventName(), std::move(v)});
    names_.insert(key.EventName());
    return true;
  }
  bool SendUniqueEvent(const Tidekit::Analytics::IEventKey& key,
                       std::vector<Tidekit::Analytics::EventValue> v) override {
    {
      std::lock_guard lock(mutex_);
      if (names_.count(key.EventName())) return false;
    }
    return SendEvent(key, std::move(v));
  }
  void SendAdRevenueEvent(const Tidekit::Ads::AdRevenue& r) override {
    std::lock_guard lock(mutex_);
    revenues_.push_back(r.Revenue());
    revenueThreads_.push_back(std::this_thread::get_id());
  }
  void SetUserProperty(std::string_view name, std::string_view value) override {
    std::lock_guard lock(mutex_);
    properties_.emplace_back(std::string(name), std::string(value));
  }

  int Count(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](auto& e) { return e.name == name; }));
  }
  std::vector<SentEvent> Named(const std::string& name) const {
    std::lock_guard lock(mutex_);
    std::vector<SentEvent> out;
    for (auto& e : events_)
      if (e.name == name) out.push_back(e);
    return out;
  }
  std::vector<std::string> Names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : events_) out.push_back(e.name);
    return out;
  }
  std::vector<std::thread::id> RevenueThreads() const {
    std::lock_guard lock(mutex_);
    return revenueThreads_;
  }
  size_t RevenueCount() const {
    std::lock_guard lock(mutex_);
    return revenues_.size();
  }
  std::vector<std::pair<std::string, std::string>> Properties() const {
    std::lock_guard lock(mutex_);
    return properties_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<SentEvent> events_;
  std::set<std::string> names_;
  std::vector<double> revenues_;
  std::vector<std::thread::id> revenueThreads_;
  std::vector<std::pair<std::string, std::string>> properties_;
};

/// An engine on a manual clock with a clean SDK; consent given unless told.
class AdFixture : public ::testing::Test {
 protected:
  AdFixture() {
    Tidekit::MainThreadActionContainer::EnsureStarted();
    bridge = std::make_shared<RecordingBridge>();
    Tidekit::AnalyticsBridge::Install(bridge);
    Tidekit::Ads::AdManager::SetConsentQuery([this] { return consent; });
  }
  ~AdFixture() override {
    Tidekit::Ads::AdManager::SetConsentQuery({});
    Tidekit::AnalyticsBridge::Install(nullptr);
    Tidekit::Platform::AdSdkRegistry::Clear();
  }

  /// Lays AdManager settings over the shipped ones (before first use).
  void Settings(const std::string& json) { host.engine().resources().SetOverride("Settings/AdManager", json); }
  Tidekit::Ads::AdManager& Ads() { return Tidekit::Ads::AdManager::Instance(); }
  /// Starts the mediation and the ad units, as the start-up does.
  void StartAds() {
    bool done = false;
    Ads().InitAdMediation([&](bool) { done = true; });
    host.StepUntil([&] { return done; }, 5);
    Ads().InitAdUnits();
  }

  /// A development build: the ad tests drive its dummy mediation. A test of
  /// what a release build chooses sets the application's flavour itself.
  static engine::TestHost::Options DevelopmentHost() {
    engine::TestHost::Options o;
    o.flavour = engine::BuildFlavour::Development;
    return o;
  }
  engine::TestHost host{DevelopmentHost()};
  std::shared_ptr<RecordingBridge> bridge;
  bool consent = true;
};

}  // namespace adtest
