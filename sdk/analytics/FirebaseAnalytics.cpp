/*
 * Starts the Firebase service and sends it events, user properties, ad revenue and token requests.
 * Activate sets the collection switches, runs the dependency check and opens a gate when that
 * succeeds. The sending methods convert their input at once and pass the gate an action holding
 * copies, so calls made before activation wait instead of being lost. State, gate and service live
 * in a shared block that asynchronous answers hold weakly, so an answer arriving after the wrapper
 * is destroyed does nothing.
 */
#include "sdk/analytics/FirebaseAnalytics.h"

#include <atomic>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/core/AdRevenue.h"
#include "sdk/analytics/ActivationGate.h"
#include "sdk/analytics/AnalyticsEnvironment.h"
#include "sdk/analytics/AnalyticsServices.h"
#include "sdk/analytics/AnalyticsStore.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/analytics/MainThreadWait.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/remote_config/RemoteConfigManager.h"

namespace Tidekit::Analytics {

using Platform::DependencyStatus;
using Platform::FirebaseParameter;
using Platform::TaskStatus;

struct FirebaseAnalytics::Shared {
  std::shared_ptr<Platform::IFirebaseAnalyticsService> service;
  std::shared_ptr<ActivationGate> gate = ActivationGate::Create();
  std::atomic<int> state{StateIdle};
};

namespace {

std::unique_ptr<FirebaseAnalytics>& FirebaseSlot() {
  static std::unique_ptr<FirebaseAnalytics> instance;
  return instance;
}

// Runs `action` where the caller asked from: posted to the main thread when
// the request was made there, else at once on the answering thread.
void PostBack(bool toMainThread, std::function<void()> action) {
  if (toMainThread)
    MainThreadActionContainer::AddActionOnUpdate(std::move(action), true);
  else
    action();
}

std::string BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace

FirebaseAnalytics& FirebaseAnalytics::Instance() {
  auto& slot = FirebaseSlot();
  if (!slot) {
    slot = std::make_unique<FirebaseAnalytics>(Platform::ServiceSlot<Platform::IFirebaseAnalyticsService>::Get());
    ProcessStatics::Register(&FirebaseSlot(), [] { FirebaseSlot().reset(); });
  }
  return *slot;
}

bool FirebaseAnalytics::IsInstantiated() { return FirebaseSlot() != nullptr; }

FirebaseAnalytics::FirebaseAnalytics(std::shared_ptr<Platform::IFirebaseAnalyticsService> service)
    : shared_(std::make_shared<Shared>()) {
  shared_->service = std::move(service);
}

FirebaseAnalytics::~FirebaseAnalytics() = default;

int FirebaseAnalytics::state() const { return shared_->state.load(); }

void FirebaseAnalytics::Activate(bool active) {
  int expected = StateIdle;
  // The atomic exchange lets one caller through even if several threads call at once. Nothing sets
  // the state back to StateIdle, so later calls on this wrapper return here.
  if (!shared_->state.compare_exchange_strong(expected, StateActivating)) return;
  auto& service = shared_->service;
  if (!service) {
    engine::Log::Error("FirebaseAnalytics.Activate: no analytics service is installed.");
    return;
  }
  const bool debug = IsDebugBuild();
  // A debug build sends no analytics but does collect crash reports, whatever `active` says.
  // Otherwise both follow `active`: Activate(true) gives off and on in a debug build, on and on in
  // a release build.
  service->SetAnalyticsCollectionEnabled(active && !debug);
  service->SetCrashlyticsCollectionEnabled(active || debug);
  if (!active) return;

  // Noted now because the answer may arrive on another thread, where the question would give a
  // different result.
  const bool fromMainThread = MainThreadActionContainer::IsInMainThread();
  std::weak_ptr<Shared> weak = shared_;
  bool started = service->CheckAndFixDependenciesAsync([weak, fromMainThread](TaskStatus task, DependencyStatus dep) {
    PostBack(fromMainThread, [weak, task, dep] {
      auto shared = weak.lock();
      if (!shared) return;
      // Both are checked because a task can run to completion and still report that the
      // dependencies are unavailable. On failure the gate stays closed and the state remains
      // StateActivating.
      if (task != TaskStatus::RanToCompletion || dep != DependencyStatus::Available) {
        engine::Log::Error(std::string("FirebaseAnalytics.Activate: the service did not start: ") +
                           Platform::ToString(task) + ", " + Platform::ToString(dep));
        return;
      }
      // The state is set before the gate opens, so that an action run by the gate already reads
      // StateActive.
      shared->state.store(StateActive);
      shared->gate->Open();
      // Remote config is fetched if its manager exists already; this code does not create one for
      // the purpose.
      if (RemoteConfig::RemoteConfigManager::Exists())
        RemoteConfig::RemoteConfigManager::Instance().FetchAsyncAndActivateForABTest(false);
    });
  });
  if (!started) engine::Log::Error("FirebaseAnalytics.Activate: the dependency check did not start.");
}

// Chooses the form by the declared type, then checks what the value really holds. A mismatch is
// not an error but falls through to text: an Int parameter holding the double 12.5 is sent as
// "12.5". Integers widen to 64 bits and bools become 1 or 0, while strings take the text path
// directly.
FirebaseParameter FirebaseAnalytics::ToParameter(const std::string& name, ParameterType type, const EventValue& value) {
  switch (type) {
    case ParameterType::Int:
    case ParameterType::Long:
      if (auto* i = std::get_if<int32_t>(&value)) return {name, static_cast<int64_t>(*i)};
      if (auto* l = std::get_if<int64_t>(&value)) return {name, *l};
      break;
    case ParameterType::Float:
    case ParameterType::Double:
      if (auto* d = std::get_if<double>(&value)) return {name, *d};
      break;
    case ParameterType::Bool:
      if (auto* b = std::get_if<bool>(&value)) return {name, static_cast<int64_t>(*b ? 1 : 0)};
      break;
    case ParameterType::String: break;
  }
  return {name, ToText(value)};
}

void FirebaseAnalytics::SendEvent(const IEventKey& eventKey, const std::vector<EventValue>& parameters) {
  const auto& names = eventKey.ParameterNames();
  const auto& types = eventKey.ParameterTypes();
  std::vector<FirebaseParameter> converted;
  // Conversion happens now, on the caller's thread; the waiting action then needs neither the key
  // nor the boxed values.
  for (size_t i = 0; i < parameters.size() && i < names.size(); ++i)
    converted.push_back(ToParameter(names[i], types[i], parameters[i]));
  DoAfterActivated([service = shared_->service, name = eventKey.EventName(), converted = std::move(converted)] {
    if (service) service->LogEvent(name, converted);
  });
}

void FirebaseAnalytics::SetUserId(const std::string& userId) {
  // An empty ID is refused here, so this method cannot be used to clear an ID set earlier.
  if (userId.empty()) {
    engine::Log::Error("FirebaseAnalytics.SetUserId: User ID is null.");
    return;
  }
  DoAfterActivated([service = shared_->service, userId] {
    if (!service) return;
    service->SetUserId(userId);
    service->SetCrashlyticsUserId(userId);
  });
}

void FirebaseAnalytics::SetUserProperty(const std::string& property, const std::string& value) {
  DoAfterActivated([service = shared_->service, property, value] {
    if (service) service->SetUserProperty(property, value);
  });
}

void FirebaseAnalytics::SetUserPropertyOfAttribution(const std::string& adNetwork, const std::string& campaign) {
  SetUserProperty(std::string(DefaultEventKeys::UserPropertyName::AdNetwork), adNetwork);
  SetUserProperty(std::string(DefaultEventKeys::UserPropertyName::Campaign), campaign);
}

void FirebaseAnalytics::SetUserPropertyOfAdjustId(const std::string& id) {
  const std::string key(DefaultEventKeys::UserPropertyName::AdjustId);
  // The property is sent once per installation's stored data: its name doubles as the key of the
  // saved flag. This first test spares the gate an action once the flag is set.
  if (AnalyticsStore::LoadBool(key, false)) return;
  DoAfterActivated([service = shared_->service, key, id] {
    // Tested again because several calls can pass the first test before activation. The first
    // action to run saves the flag and the others stop here. Without a service the flag stays
    // unset, so a later call can try again.
    if (AnalyticsStore::LoadBool(key, false) || !service) return;
    service->SetUserProperty(key, id);
    AnalyticsStore::SaveBool(key, true);
  });
}

void FirebaseAnalytics::SetUserPropertyOfFirstOpen() {
  auto* e = engine::Engine::CurrentOrNull();
  if (!e) return;
  // Takes the time since startup off the current time, which gives the moment the app started,
  // however late this is called. At 10:01:00 UTC with 90 seconds elapsed the start is 09:59:30, so
  // the hour is written as "09".
  engine::DateTime opened = e->clock().UtcNow().AddSeconds(-engine::Time::realtimeSinceStartup());
  auto c = opened.ToCivil();
  // Year, month, day and hour take ten characters plus the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d", c.year, c.month, c.day, c.hour);
  SetUserProperty(std::string(DefaultEventKeys::UserPropertyName::FirstOpenTime), text);
}

void FirebaseAnalytics::SetUserPropertyOfFirstInstallVersion(const std::string& version) {
  SetUserProperty(std::string(DefaultEventKeys::UserPropertyName::FirstInstallVersion), version);
}

void FirebaseAnalytics::SetUserPropertyOfFirstInstallTime(const std::string& time) {
  SetUserProperty(std::string(DefaultEventKeys::UserPropertyName::FirstInstallTime), time);
}

void FirebaseAnalytics::SendAdRevenueEvent(const Ads::AdRevenue& revenue) {
  const Ads::AdMediationType mediation = AnalyticsServices::MediationType();
  std::string platform;
  switch (mediation) {
    case Ads::AdMediationType::IronsourceLevelplay: platform = "ironSource"; break;
    case Ads::AdMediationType::ApplovinMax:
      // Under this mediation, app-open ads are reported as "AdMob" and all other ad types as
      // "AppLovin".
      platform = revenue.AdType() == Ads::AdType::AppOpen ? "AdMob" : "AppLovin";
      break;
    case Ads::AdMediationType::Dummy:
    case Ads::AdMediationType::MopubWaterfall:
    case Ads::AdMediationType::AdmobOpenbidding:
      // These mediations have no platform name here, so the event is dropped with an error and
      // nothing is queued.
      engine::Log::Error("FirebaseAnalytics.SendAdRevenueEvent: Not Supported Mediation: " + Ads::ToString(mediation));
      return;
  }
  // The figures are copied out of `revenue` now, so it need not outlive the call. An ad without a
  // format still sends the parameter, with empty text.
  std::vector<FirebaseParameter> parameters{
      {"ad_platform", platform},
      {"ad_source", revenue.AdNetwork()},
      {"ad_unit_name", revenue.AdUnitId()},
      {"ad_format", revenue.HasAdFormat() ? revenue.AdFormat() : std::string()},
      {"value", revenue.Revenue()},
      {"currency", revenue.CurrencyCode()},
  };
  DoAfterActivated([service = shared_->service, parameters = std::move(parameters)] {
    if (service) service->LogEvent("ad_impression", parameters);
  });
}

void FirebaseAnalytics::DoAfterActivated(std::function<void()> action) { shared_->gate->Run(std::move(action)); }

void FirebaseAnalytics::DoAfterActivated(std::function<void(bool)> action, double timeoutSeconds) {
  shared_->gate->Run(std::move(action), timeoutSeconds);
}

// Fetches a token in a chain: gate, ten-second delay, dependency check, token request, each begun
// by the one before. The last two answers are moved to the main thread before they are used.
// `done` is not called in the editor, when the wrapper or its service is gone, or while the gate
// stays closed, so a caller must not count on an answer.
void FirebaseAnalytics::GetToken(std::function<void(bool, const std::string&)> done, bool forceRefresh) {
  if (!done) return;
  std::weak_ptr<Shared> weak = shared_;
  DoAfterActivated([weak, done = std::move(done), forceRefresh] {
    if (IsEditor()) return;
    // The delay starts when the gate runs the action, not when GetToken was called.
    RunAfterRealtime(10.0, [weak, done, forceRefresh] {
      auto shared = weak.lock();
      if (!shared || !shared->service) return;
      engine::Log::Info("FirebaseInstallations: GetFirebaseToken START");
      // Shared by the success and failure paths, so the END line is logged after `done` returns on
      // either.
      auto finish = [done](bool ok, const std::string& text) {
        done(ok, text);
        engine::Log::Info("FirebaseInstallations: GetFirebaseToken END");
      };
      // The outcome of this check does not decide anything: the task status is logged, the
      // dependency status is ignored and the token is requested in either case.
      bool started = shared->service->CheckAndFixDependenciesAsync([weak, finish, forceRefresh](TaskStatus status,
                                                                                                DependencyStatus) {
        MainThreadActionContainer::AddActionOnUpdate([weak, finish, forceRefresh, status] {
          // Locked again because the wrapper may have been destroyed while the check ran or the
          // action waited for the main thread.
          auto alive = weak.lock();
          if (!alive || !alive->service) return;
          engine::Log::Info(std::string("FirebaseInstallations: CheckAndFixDependenciesAsync.task.Status: ") +
                            Platform::ToString(status));
          bool tokenStarted = alive->service->GetInstallationsTokenAsync(
              forceRefresh, [finish](TaskStatus tokenStatus, const std::string& token) {
                MainThreadActionContainer::AddActionOnUpdate([finish, tokenStatus, token] {
                  const bool canceled = tokenStatus == TaskStatus::Canceled;
                  const bool faulted = tokenStatus == TaskStatus::Faulted;
                  const bool completed = true;  // the answer comes when the task has ended
                  engine::Log::Info(std::string("FirebaseInstallations: GetTokenAsync.task.Status: ") +
                                    Platform::ToString(tokenStatus));
                  engine::Log::Info("FirebaseInstallations: GetTokenAsync.task.IsCanceled: " + BoolText(canceled));
                  engine::Log::Info("FirebaseInstallations: GetTokenAsync.task.IsFaulted: " + BoolText(faulted));
                  engine::Log::Info("FirebaseInstallations: GetTokenAsync.task.IsCompleted: " + BoolText(completed));
                  // `completed` is constant, so cancellation and fault are what decide here.
                  if (canceled || faulted || !completed) {
                    finish(false, "GetTokenAsync's is not completed.");
                    return;
                  }
                  // The log notes the arrival alone; the token's text goes to `done`.
                  engine::Log::Info("FirebaseInstallations: a token was received.");
                  finish(true, token);
                });
              });
          if (!tokenStarted) finish(false, "GetTokenAsync's task is null.");
        });
      });
      // A check that could not start is reported as a failure, so the caller is told instead of
      // being left waiting.
      if (!started) finish(false, "CheckAndFixDependenciesAsync's task is null.");
    });
  });
}

}  // namespace Tidekit::Analytics
