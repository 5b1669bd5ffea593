/*
 * Runs remote configuration as a small state machine around the installed service, with typed
 * reads and scene bindings on top. A request queues its callback and, from Idle or Failed, waits
 * for analytics, asks the service to fetch, and ends in FinishFetch, which settles the state and
 * answers the queue. Activation is a separate step, after which the stored bindings copy the
 * service's values into their components. Getters pass through ValueForGetter and fall back to the
 * caller's default when a value is absent or does not convert. Asynchronous steps carry a weak
 * reference to lifetime_ and test it before touching the manager.
 */
#include "sdk/remote_config/RemoteConfigManager.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "sdk/analytics/AnalyticsEnvironment.h"
#include "sdk/analytics/FirebaseAnalytics.h"
#include "sdk/core/JsonFields.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/platform/ServiceSlot.h"

namespace Tidekit::RemoteConfig {

using Platform::IRemoteConfigService;
using Platform::RemoteConfigValue;
using Platform::TaskStatus;

namespace {

// Looked up on each use rather than cached, so a service installed later is picked up; callers
// handle null, and the returned shared_ptr keeps the service alive while they use it.
std::shared_ptr<IRemoteConfigService> Service() { return Platform::ServiceSlot<IRemoteConfigService>::Get(); }

std::mutex& CheckMutex() {
  static std::mutex m;
  return m;
}
// Returns the slot itself by reference, so CheckMutex must be held for as long as the reference is
// read or written.
std::shared_ptr<IGoogleSensitiveRegionCheck>& Check() {
  static std::shared_ptr<IGoogleSensitiveRegionCheck> check;
  return check;
}

// Continues on the main thread: at once when already there.
void OnMainThread(std::function<void()> action) {
  MainThreadActionContainer::AddActionOnUpdate(std::move(action), true);
}

}  // namespace

void from_json(const nlohmann::json& j, RemoteConfigManager& m) {
  const JsonFields::Reader read(j, "RemoteConfigManager");
  read("cacheExpiration", m.cacheExpiration);
  read("timeout", m.timeout);
  // A missing key keeps the value the member already has, while a present value of the wrong type
  // makes nlohmann-json throw.
  m.isABTesting = j.value("isABTesting", m.isABTesting);
  m.usesInGoogleSensitiveRegion = j.value("usesInGoogleSensitiveRegion", m.usesInGoogleSensitiveRegion);
}

RemoteConfigManager::RemoteConfigManager() = default;
RemoteConfigManager::~RemoteConfigManager() = default;

const char* RemoteConfigManager::ToString(State state) {
  switch (state) {
    case State::Idle: return "Idle";
    case State::Fetching: return "Fetching";
    case State::Fetched: return "Fetched";
    case State::Failed: return "Failed";
  }
  // Reached only for a number cast to State that matches no enumerator. With no default case in
  // the switch, compilers can warn when a new state is left out.
  return "Idle";
}

void RemoteConfigManager::SetSensitiveRegionCheck(std::shared_ptr<IGoogleSensitiveRegionCheck> check) {
  std::lock_guard lock(CheckMutex());
  Check() = std::move(check);
}

bool RemoteConfigManager::IsSensitiveToGoogle() {
  std::shared_ptr<IGoogleSensitiveRegionCheck> check;
  {
    // The pointer is copied under the lock and called after it is released, so a slow check blocks
    // nobody and a check that calls SetSensitiveRegionCheck does not deadlock. The copy also keeps
    // the check alive if it is replaced meanwhile.
    std::lock_guard lock(CheckMutex());
    check = Check();
  }
  if (!check) return RegionCodeGoogleSensitiveCheck().IsSensitiveToGoogle();
  return check->IsSensitiveToGoogle();
}

// ---------------------------------------------------------------------------
// Start-up

void RemoteConfigManager::Init() {
  // A second call does nothing; otherwise it would reset a finished fetch to Idle and add another
  // quit listener.
  if (isInitialized) return;
  isInitialized = true;
  state_ = State::Idle;
  if (engine::Engine::CurrentOrNull()) MainThreadActionContainer::EnsureStarted();
  SetForDebug();
  if (auto* e = engine::Engine::CurrentOrNull()) {
    // The listener is not removed when the manager goes, so it tests this reference before using
    // the captured pointer.
    std::weak_ptr<int> alive = lifetime_;
    e->application().AddLifecycleListener([this, alive](const engine::LifecycleEvent& ev) {
      if (ev.kind == engine::LifecycleEvent::Kind::Quit && !alive.expired()) ActivateFetched();
    });
  }
}

void RemoteConfigManager::SetForDebug() {
  // Lets Init call this unconditionally; release builds leave here without requesting a token.
  if (!Analytics::IsDebugBuild()) return;
  Analytics::FirebaseAnalytics::Instance().GetToken(
      [](bool ok, const std::string& tokenOrReason) {
        if (ok)
          engine::Log::Info("RemoteConfigManager.SetForDebug: the installations token arrived.");
        else
          engine::Log::Warning("RemoteConfigManager.SetForDebug: no installations token: " + tokenOrReason);
      },
      false);
}

// ---------------------------------------------------------------------------
// Fetching

double RemoteConfigManager::GetCacheExpiration() const {
  // Seconds: the default of 12 hours gives 43200 in a release build.
  return Analytics::IsDebugBuild() ? 0.0 : cacheExpiration.TotalSeconds();
}

void RemoteConfigManager::FetchAsync(FetchedCallback fetched) {
  Fetch(GetCacheExpiration(), std::move(fetched), timeout.TotalSeconds());
}
void RemoteConfigManager::FetchAsync(double cacheExpirationSeconds, FetchedCallback fetched) {
  Fetch(cacheExpirationSeconds, std::move(fetched), timeout.TotalSeconds());
}
// Here the timeout comes before the callback, but Fetch takes it last; swapping the two doubles
// would still compile.
void RemoteConfigManager::FetchAsync(double cacheExpirationSeconds, double timeoutSeconds, FetchedCallback fetched) {
  Fetch(cacheExpirationSeconds, std::move(fetched), timeoutSeconds);
}

void RemoteConfigManager::FetchAsyncAndActivateFetched(ActivatedCallback activated) {
  FetchAsyncAndActivateFetched(GetCacheExpiration(), timeout.TotalSeconds(), std::move(activated));
}
void RemoteConfigManager::FetchAsyncAndActivateFetched(double cacheExpirationSeconds, ActivatedCallback activated) {
  FetchAsyncAndActivateFetched(cacheExpirationSeconds, timeout.TotalSeconds(), std::move(activated));
}
void RemoteConfigManager::FetchAsyncAndActivateFetched(double cacheExpirationSeconds, double timeoutSeconds,
                                                       ActivatedCallback activated) {
  // The callback sits in this manager's own queue and is run by its FinishFetch, so capturing the
  // bare pointer needs no lifetime test.
  Fetch(
      cacheExpirationSeconds,
      [this, activated = std::move(activated)](Error error) {
        if (error == Error::None)
          ActivateFetched(activated);
        else if (activated)
          activated(false);
      },
      timeoutSeconds);
}

void RemoteConfigManager::FetchAsyncAndActivateForABTest(bool forced) {
  if (!forced && !isABTesting) return;
  FetchAsyncAndActivateFetched(GetCacheExpiration(), [](bool) {});
}

void RemoteConfigManager::Fetch(double cacheExpirationSeconds, FetchedCallback fetched, double timeoutSeconds) {
  // Queued before any check, so that each way out through FinishFetch, refusal and immediate
  // success included, also answers this caller.
  fetchedActions_.push_back(std::move(fetched));
  // The setting is tested first, so the region check does not run when use is allowed. A refusal
  // leaves the state Failed, and a later request checks again.
  if (!usesInGoogleSensitiveRegion && IsSensitiveToGoogle()) {
    FinishFetch(State::Failed, Error::Faulted);
    return;
  }
  // While Fetching, the caller just joins the queue and its own cache expiration and timeout have
  // no effect. Fetched answers at once without a new request; Idle and Failed go on to start one,
  // so a failure can be retried.
  switch (state_) {
    case State::Fetching: return;
    case State::Fetched: FinishFetch(State::Fetched, Error::None); return;
    case State::Idle:
    case State::Failed: break;
  }
  // Set before the call below, so that an answer given during that call is not overwritten with
  // Fetching.
  state_ = State::Fetching;
  std::weak_ptr<int> alive = lifetime_;
  // The timeout bounds only this wait for analytics; the service fetch that follows is started
  // without one.
  Analytics::FirebaseAnalytics::Instance().DoAfterActivated(
      [this, alive, cacheExpirationSeconds](bool ready) {
        if (alive.expired()) return;
        if (!ready) {
          FinishFetch(State::Failed, Error::Faulted);
          return;
        }
        StartServiceFetch(cacheExpirationSeconds);
      },
      timeoutSeconds);
}

void RemoteConfigManager::StartServiceFetch(double cacheExpirationSeconds) {
  auto service = Service();
  if (!service) {
    engine::Log::Error("RemoteConfigManager: no remote configuration service is installed.");
    FinishFetch(State::Failed, Error::Faulted);
    return;
  }
  std::weak_ptr<int> alive = lifetime_;
  service->FetchAsync(cacheExpirationSeconds, [this, alive](TaskStatus status) {
    // The service's own callback only forwards the status. The lifetime test belongs inside the
    // posted action, because the manager may be destroyed between the answer and the main thread
    // running it.
    OnMainThread([this, alive, status] {
      if (alive.expired()) return;
      switch (status) {
        case TaskStatus::Canceled: FinishFetch(State::Failed, Error::Canceled); break;
        case TaskStatus::Faulted: FinishFetch(State::Failed, Error::Faulted); break;
        case TaskStatus::RanToCompletion: FinishFetch(State::Fetched, Error::None); break;
      }
    });
  });
}

void RemoteConfigManager::FinishFetch(State state, Error error) {
  // Set before the callbacks run, since they may call ActivateFetched or Fetch, which both read
  // it.
  state_ = state;
  // Callbacks may start new requests; those wait for the next fetch.
  std::vector<FetchedCallback> waiting;
  // Emptying the member first keeps the loop valid when a callback queues another, and stops any
  // callback from being answered twice. After a success, a FetchAsync made inside a callback is
  // answered at once by a nested FinishFetch that sees only the new entry.
  waiting.swap(fetchedActions_);
  for (auto& callback : waiting)
    if (callback) callback(error);
}

void RemoteConfigManager::ActivateFetched(ActivatedCallback activated) {
  if (state_ != State::Fetched) engine::Log::Warning("RemoteConfigManager.ActivateFetched: Not fetched yet.");
  std::weak_ptr<int> alive = lifetime_;
  // Bindings update before the callback runs, so the callback already sees the new member values.
  auto whenDone = [this, alive, activated = std::move(activated)] {
    if (alive.expired()) return;
    for (auto& [key, binding] : remoteConfigBindings_) binding->UpdateValue();
    if (activated) activated(true);
  };
  auto service = Service();
  if (!service) {
    whenDone();
    return;
  }
  // The service may answer on another thread, while the bindings write into components; the whole
  // completion therefore moves to the main thread.
  service->ActivateAsync([whenDone = std::move(whenDone)](TaskStatus, bool) { OnMainThread(whenDone); });
}

void RemoteConfigManager::AddFetchedForABTestEventListener(std::function<void()> onSuccess,
                                                           std::function<void(Error)> onFailure) {
  // Both callbacks are required; if either is empty, neither is called and nothing is queued.
  if (!onSuccess || !onFailure) {
    engine::Log::Error("Actions must not be null.");
    return;
  }
  // A settled state is answered immediately, without another activation. Idle and Fetching wait in
  // the queue, and Idle starts no fetch here, so the answer comes only once someone else requests
  // one.
  switch (state_) {
    case State::Failed: onFailure(Error::Faulted); return;
    case State::Fetched: onSuccess(); return;
    case State::Idle:
    case State::Fetching: break;
  }
  fetchedActions_.emplace_back([this, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](Error error) {
    // Each fetch error reaches the listener as Faulted, so a canceled fetch cannot be told apart
    // here.
    if (error != Error::None) {
      onFailure(Error::Faulted);
      return;
    }
    ActivateFetched([onSuccess, onFailure](bool ok) {
      if (ok)
        onSuccess();
      else
        onFailure(Error::Faulted);
    });
  });
}

// ---------------------------------------------------------------------------
// Values

std::optional<RemoteConfigValue> RemoteConfigManager::ValueForGetter(const std::string& key) {
  // Only a warning: a key the service already lists can still be read before a fetch has
  // succeeded.
  if (state_ != State::Fetched)
    engine::Log::Warning(std::string("RemoteConfigManager: Not fetched yet: ") + ToString(state_));
  if (!ContainsKey(key)) {
    engine::Log::Warning("FirebaseRemoteConfig does not contains key: " + key);
    return std::nullopt;
  }
  // ContainsKey is false without a service, so that case has already left with nullopt.
  return Service()->GetValue(key);
}

void RemoteConfigManager::WarnCannotConvert(const std::string& key, const char* type, const std::string& text) {
  engine::Log::Warning("RemoteConfigManager: the value of " + key + " is not a " + type + ": \"" + text +
                       "\"; using the default");
}

void RemoteConfigManager::WarnOutOfRange(const std::string& key, const char* range, const std::string& text) {
  engine::Log::Warning("RemoteConfigManager: the value of " + key + " is out of range for " + range + ": \"" + text +
                       "\"; using the default");
}

bool RemoteConfigManager::GetBool(const std::string& key, bool defaultValue) {
  auto v = ValueForGetter(key);
  if (!v) return defaultValue;
  // Tests whether a value was parsed, not the value itself, so a remote false is returned and does
  // not turn into the default.
  if (auto b = v->BooleanValue()) return *b;
  WarnCannotConvert(key, "boolean", v->StringValue());
  return defaultValue;
}

int32_t RemoteConfigManager::GetInt(const std::string& key, int32_t defaultValue) {
  auto v = ValueForGetter(key);
  if (!v) return defaultValue;
  if (auto l = v->LongValue()) {
    // Without the range test the cast would wrap: 4294967297 would come out as 1. 2147483647 still
    // passes; 2147483648 gives the default.
    if (*l >= INT32_MIN && *l <= INT32_MAX) return static_cast<int32_t>(*l);
    WarnOutOfRange(key, "a 32-bit integer", v->StringValue());
    return defaultValue;
  }
  WarnCannotConvert(key, "integer", v->StringValue());
  return defaultValue;
}

int64_t RemoteConfigManager::GetLong(const std::string& key, int64_t defaultValue) {
  auto v = ValueForGetter(key);
  if (!v) return defaultValue;
  if (auto l = v->LongValue()) return *l;
  WarnCannotConvert(key, "integer", v->StringValue());
  return defaultValue;
}

float RemoteConfigManager::GetFloat(const std::string& key, float defaultValue) {
  auto v = ValueForGetter(key);
  if (!v) return defaultValue;
  if (auto d = v->DoubleValue()) {
    // The magnitude is compared before narrowing, because converting a double beyond float's range
    // is undefined. 3.5e38 is a finite double but fails, infinities fail too, and so does nan, as
    // comparisons with it are false.
    if (std::fabs(*d) <= std::numeric_limits<float>::max()) return static_cast<float>(*d);
    WarnOutOfRange(key, "a finite float", v->StringValue());
    return defaultValue;
  }
  WarnCannotConvert(key, "number", v->StringValue());
  return defaultValue;
}

double RemoteConfigManager::GetDouble(const std::string& key, double defaultValue) {
  auto v = ValueForGetter(key);
  if (!v) return defaultValue;
  if (auto d = v->DoubleValue()) {
    if (std::isfinite(*d)) return *d;
    WarnOutOfRange(key, "a finite number", v->StringValue());
    return defaultValue;
  }
  WarnCannotConvert(key, "number", v->StringValue());
  return defaultValue;
}

std::string RemoteConfigManager::GetString(const std::string& key, const std::string& defaultValue) {
  auto v = ValueForGetter(key);
  // The default replaces only an absent value; a key holding empty text returns that empty text.
  return v ? v->StringValue() : defaultValue;
}

bool RemoteConfigManager::ContainsKey(const std::string& key) const {
  auto service = Service();
  if (!service) return false;
  // A linear scan of the service's keys, repeated for each typed read.
  for (const auto& k : service->Keys())
    if (k == key) return true;
  return false;
}

std::string RemoteConfigManager::ConvertSnakeToCamel(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  size_t start = 0;
  // The bound is inclusive so that a trailing underscore ends on one empty part. For "use_reward"
  // the parts start at 0 and 4, giving "Use" and "Reward"; start then becomes 11, past the size of
  // 10, and the loop stops.
  while (start <= key.size()) {
    size_t end = key.find('_', start);
    if (end == std::string_view::npos) end = key.size();
    std::string_view part = key.substr(start, end - start);
    // Leading, trailing and doubled underscores yield empty parts, which add nothing: "_a__b"
    // becomes "AB".
    if (!part.empty()) {
      char first = part[0];
      out += (first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : first;
      out.append(part.substr(1));
    }
    start = end + 1;
  }
  return out;
}

void RemoteConfigManager::WarnCannotParseEnum(std::string_view str, std::string_view typeName) {
  engine::Log::Warning("Cannot convert: \"" + std::string(str) + "\" to " + std::string(typeName) + ".");
}

// ---------------------------------------------------------------------------
// Bindings

void RemoteConfigManager::RegisterRemoteConfigValuesInCurrentScene() {
  if (auto* e = engine::Engine::CurrentOrNull()) RegisterRemoteConfigValuesInScene(e->scenes().GetActiveScene());
}

void RemoteConfigManager::RegisterRemoteConfigValuesInScene(engine::Scene& scene) {
  // Captures no service, so a binding reads from whichever one is installed at the time of the
  // read, and gets a default-constructed value when there is none.
  auto values = [](const std::string& key) {
    auto service = Service();
    return service ? service->GetValue(key) : RemoteConfigValue();
  };
  // Visits the components of root objects only; their children are not searched.
  for (engine::GameObject* root : scene.GetRootGameObjects()) {
    for (const auto& component : root->components()) {
      auto* configurable = dynamic_cast<RemoteConfigurableBase*>(component.get());
      if (!configurable) continue;
      // The dereferenced object gives its most derived type, so members are reflected once per
      // concrete class. The reflected list must therefore depend on the class, not on the
      // instance.
      const std::type_index type = typeid(*configurable);
      auto cached = remoteConfigMemberInfoPerType_.find(type);
      if (cached == remoteConfigMemberInfoPerType_.end())
        cached = remoteConfigMemberInfoPerType_.emplace(type, configurable->ReflectRemoteConfigMembers()).first;
      for (const RemoteConfigMember& member : cached->second) {
        const std::string key = member.key.value_or(member.name);
        auto made = RemoteConfigBindingFactory::Create(key, *component, member, values);
        // An unsupported member ends the registration: bindings stored so far stay, but later
        // components are not visited and SetDefaults is not reached.
        if (!made.binding) {
          engine::Log::Error(made.error);
          return;
        }
        // The key is unique across scenes and components: a later member with the same key
        // replaces the earlier binding, and ActivateFetched then updates only the later one.
        remoteConfigBindings_[key] = std::move(made.binding);
      }
    }
  }
  // Registration leaves the members at their own values; service values reach them with the next
  // ActivateFetched.
  SetDefaults();
}

void RemoteConfigManager::SetDefaults() {
  // The defaults accumulate over all registrations and the whole map is handed over each time.
  // With no service installed they stay in defaults_ for the next call.
  for (auto& [key, binding] : remoteConfigBindings_) binding->RegisterSelfWith(defaults_);
  if (auto service = Service()) service->SetDefaults(defaults_);
}

}  // namespace Tidekit::RemoteConfig
