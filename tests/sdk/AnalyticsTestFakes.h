/*
 * Stands in for four service interfaces so that a test can read back what the SDK sent and decide
 * when slow answers arrive. InstalledFakes puts the doubles into the service slots, SDK code
 * reaches them through the interfaces, and the test reads their public fields through the concrete
 * types. Callbacks wait in the pending fields until a Release method or the test itself calls
 * them, while the token, conversion and activation requests answer before they return.
 * Remote-config values move in two steps: the test fills one map, and activation copies it to the
 * map that lookups read.
 */
#pragma once
// Scriptable doubles of the analytics, attribution, app-events and
// remote-config services. Each records what it was asked; answers that the
// real service gives later are held until the test releases them.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/platform/IAdjustService.h"
#include "sdk/platform/IFacebookService.h"
#include "sdk/platform/IFirebaseAnalyticsService.h"
#include "sdk/platform/IRemoteConfigService.h"
#include "sdk/platform/ServiceSlot.h"

namespace Tidekit::testing {

class FakeFirebase final : public Platform::IFirebaseAnalyticsService {
 public:
  struct Logged {
    std::string name;
    std::vector<Platform::FirebaseParameter> parameters;
  };
  // The return value only says that the request was taken; the outcome reaches the callback when
  // ReleaseDependencies runs. Requests queue up, so several callers can wait for the same release.
  bool CheckAndFixDependenciesAsync(
      std::function<void(Platform::TaskStatus, Platform::DependencyStatus)> done) override {
    pendingDependencies.push_back(std::move(done));
    return true;
  }
  /// The service reports its dependencies (as from its own thread).
  void ReleaseDependencies(Platform::TaskStatus s = Platform::TaskStatus::RanToCompletion,
                           Platform::DependencyStatus d = Platform::DependencyStatus::Available) {
    // The list is moved out before the calls, so a callback that asks for the dependencies again
    // joins the next release and does not change the vector being walked.
    auto pending = std::move(pendingDependencies);
    pendingDependencies.clear();
    for (auto& p : pending) p(s, d);
  }
  void SetAnalyticsCollectionEnabled(bool e) override { analyticsEnabled = e; }
  void SetCrashlyticsCollectionEnabled(bool e) override { crashlyticsEnabled = e; }
  void LogEvent(const std::string& name, const std::vector<Platform::FirebaseParameter>& p) override {
    events.push_back({name, p});
  }
  void SetUserId(const std::string& id) override { userId = id; }
  void SetCrashlyticsUserId(const std::string& id) override { crashlyticsUserId = id; }
  void SetUserProperty(const std::string& n, const std::string& v) override { properties.emplace_back(n, v); }
  // Answers inside the call, unlike the dependency check, so tokenStatus and token must be set
  // before the code under test asks. The unnamed flag is ignored.
  bool GetInstallationsTokenAsync(bool, std::function<void(Platform::TaskStatus, const std::string&)> done) override {
    done(tokenStatus, token);
    return true;
  }

  std::vector<std::function<void(Platform::TaskStatus, Platform::DependencyStatus)>> pendingDependencies;
  std::vector<Logged> events;
  std::vector<std::pair<std::string, std::string>> properties;
  std::string userId, crashlyticsUserId;
  bool analyticsEnabled = false, crashlyticsEnabled = false;
  Platform::TaskStatus tokenStatus = Platform::TaskStatus::RanToCompletion;
  std::string token = "secret-installation-token";
};

class FakeFacebook final : public Platform::IFacebookService {
 public:
  struct Logged {
    std::string name;
    std::optional<float> valueToSum;
    Platform::FacebookParameters parameters;
  };
  bool IsInitialized() const override { return initialized; }
  // There is one slot only: a second Init before the release replaces the first callback, which is
  // then not called.
  void Init(std::function<void()> done) override { pendingInit = std::move(done); }
  void ReleaseInit() {
    // Raised before the callback runs, because a callback that checks IsInitialized must already
    // see true. The callback stays stored, so another release would call it again.
    initialized = true;
    if (pendingInit) pendingInit();
  }
  void ActivateApp() override { ++activations; }
  void SetDataProcessingOptions(const std::vector<std::string>& o, int, int) override { options = o; }
  void LogAppEvent(const std::string& n, std::optional<float> v, const Platform::FacebookParameters& p) override {
    events.push_back({n, v, p});
  }

  bool initialized = false;
  std::function<void()> pendingInit;
  int activations = 0;
  // The starting entry tells "never called" apart from a call with an empty list, which would
  // leave the vector empty.
  std::vector<std::string> options{"unset"};
  std::vector<Logged> events;
};

class FakeAdjust final : public Platform::IAdjustService {
 public:
  void Start(const Platform::AdjustConfig& c) override {
    config = c;
    ++starts;
  }
  void SetEnabled(bool e) override { enabled = e; }
  void TrackMeasurementConsent(bool g) override { consent = g; }
  void OnPause() override { ++pauses; }
  void OnResume() override { ++resumes; }
  void TrackEvent(const Platform::AdjustEvent& e) override { events.push_back(e); }
  void TrackAdRevenue(const Platform::AdjustAdRevenue& r) override { revenues.push_back(r); }
  // Only the latest callback is kept, here and in GetAttribution. Neither has a release method:
  // the test calls the pending function itself with the answer it wants.
  void GetAdid(std::function<void(std::string)> done) override { pendingAdid = std::move(done); }
  void GetAttribution(std::function<void(const Platform::AdjustAttribution&)> done) override {
    pendingAttribution = std::move(done);
  }
  void UpdateConversionValue(int v, const std::string& coarse, bool, std::function<void(std::string)> done) override {
    // Recorded before the answer, so the callback already finds its own pair at the end of the
    // list.
    conversions.emplace_back(v, coarse);
    done("");
  }

  Platform::AdjustConfig config;
  int starts = 0, pauses = 0, resumes = 0;
  bool enabled = false, consent = false;
  std::vector<Platform::AdjustEvent> events;
  std::vector<Platform::AdjustAdRevenue> revenues;
  std::function<void(std::string)> pendingAdid;
  std::function<void(const Platform::AdjustAttribution&)> pendingAttribution;
  std::vector<std::pair<int, std::string>> conversions;
};

/// A remote-config service holding values in memory; fetch answers wait
/// for ReleaseFetch.
class FakeRemoteConfig final : public Platform::IRemoteConfigService {
 public:
  void SetDefaults(const std::map<std::string, Platform::RemoteConfigDefault>& d) override {
    defaults.clear();
    // Defaults are turned into text on the way in, so that both maps hold strings and GetValue can
    // build its result the same way from either. The clear above makes each call replace the whole
    // set instead of merging into it.
    for (auto& [k, v] : d) defaults[k] = Platform::RemoteConfigValue::TextOf(v);
    ++setDefaultsCalls;
  }
  void FetchAsync(double cacheExpiration, std::function<void(Platform::TaskStatus)> done) override {
    fetchCacheExpirations.push_back(cacheExpiration);
    pendingFetches.push_back(std::move(done));
  }
  void ReleaseFetch(Platform::TaskStatus s = Platform::TaskStatus::RanToCompletion) {
    // Same move-first order as ReleaseDependencies: a callback that fetches again waits for the
    // next release. The status does not touch the values, so a failed fetch is scripted by passing
    // another status.
    auto pending = std::move(pendingFetches);
    pendingFetches.clear();
    for (auto& p : pending) p(s);
  }
  void ActivateAsync(std::function<void(Platform::TaskStatus, bool)> done) override {
    // Copies the whole map, so a key that was removed from remote also disappears from active and
    // falls back to its default. No fetch has to come first, and the answer is true even if
    // nothing changed.
    active = remote;
    ++activations;
    done(Platform::TaskStatus::RanToCompletion, true);
  }
  Platform::RemoteConfigValue GetValue(const std::string& key) const override {
    // An activated value wins over a default of the same key. What is only in remote stays
    // invisible until ActivateAsync, and a key in neither map gives a default-constructed value.
    if (auto it = active.find(key); it != active.end())
      return {it->second, Platform::RemoteConfigValue::Source::Remote};
    if (auto it = defaults.find(key); it != defaults.end())
      return {it->second, Platform::RemoteConfigValue::Source::Default};
    return {};
  }
  std::vector<std::string> Keys() const override {
    std::vector<std::string> k;
    for (auto& [key, v] : active) k.push_back(key);
    // Skips keys already taken from active, so a key with both a remote value and a default is
    // listed once.
    for (auto& [key, v] : defaults)
      if (!active.contains(key)) k.push_back(key);
    return k;
  }

  std::map<std::string, std::string> remote;  ///< what a fetch brings
  std::map<std::string, std::string> active, defaults;
  std::vector<std::function<void(Platform::TaskStatus)>> pendingFetches;
  std::vector<double> fetchCacheExpirations;
  int activations = 0, setDefaultsCalls = 0;
};

/// Installs the doubles for its lifetime.
struct InstalledFakes {
  // The doubles are shared with the slots: the fixture keeps the concrete type for inspection
  // while the slot holds the interface. As members they exist before the constructor body installs
  // them.
  std::shared_ptr<FakeFirebase> firebase = std::make_shared<FakeFirebase>();
  std::shared_ptr<FakeFacebook> facebook = std::make_shared<FakeFacebook>();
  std::shared_ptr<FakeAdjust> adjust = std::make_shared<FakeAdjust>();
  std::shared_ptr<FakeRemoteConfig> remoteConfig = std::make_shared<FakeRemoteConfig>();
  InstalledFakes() {
    Platform::ServiceSlot<Platform::IFirebaseAnalyticsService>::Install(firebase);
    Platform::ServiceSlot<Platform::IFacebookService>::Install(facebook);
    Platform::ServiceSlot<Platform::IAdjustService>::Install(adjust);
    Platform::ServiceSlot<Platform::IRemoteConfigService>::Install(remoteConfig);
  }
  // Runs before the members are released, so the slots let go first. Whatever was installed
  // earlier was not remembered and is not put back.
  ~InstalledFakes() {
    Platform::ServiceSlot<Platform::IFirebaseAnalyticsService>::Clear();
    Platform::ServiceSlot<Platform::IFacebookService>::Clear();
    Platform::ServiceSlot<Platform::IAdjustService>::Clear();
    Platform::ServiceSlot<Platform::IRemoteConfigService>::Clear();
  }
};

}  // namespace Tidekit::testing
