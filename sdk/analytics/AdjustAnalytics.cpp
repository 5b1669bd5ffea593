/*
 * Puts an activation gate in front of the attribution service. The sending methods build their
 * record at the time of the call and pass the gate a closure that owns the record and a reference
 * to the service, so nothing in it depends on the caller's data when it runs later. Activate()
 * starts and enables the service before opening the gate, so held calls reach a started service.
 * What the service reports back is copied and moved to the main thread before other analytics
 * objects see it.
 */
#include "sdk/analytics/AdjustAnalytics.h"

#include <atomic>
#include <mutex>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/core/AdRevenue.h"
#include "sdk/analytics/ActivationGate.h"
#include "sdk/analytics/AdjustEventManager.h"
#include "sdk/analytics/AnalyticsEnvironment.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/AnalyticsServices.h"
#include "sdk/analytics/AnalyticsStore.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/analytics/FirebaseAnalytics.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/platform/ServiceSlot.h"

namespace Tidekit::Analytics {

using Platform::AdjustAttribution;
using Platform::AdjustConfig;

// Kept behind a shared_ptr so that the lifecycle listener can hold it weakly and notice when the
// wrapper is gone. The service is set in the constructor and may be null; Activate() then fails
// and the gate stays closed.
struct AdjustAnalytics::Shared {
  std::shared_ptr<Platform::IAdjustService> service;
  std::shared_ptr<ActivationGate> gate = ActivationGate::Create();
  std::atomic<bool> activated{false};
};

namespace {

std::unique_ptr<AdjustAnalytics>& AdjustSlot() {
  static std::unique_ptr<AdjustAnalytics> instance;
  return instance;
}

// Guards InstallerSource(), which is set through a static method and so exists independently of
// the wrapper instance.
std::mutex& AdjustSourceMutex() {
  static std::mutex m;
  return m;
}
std::function<std::optional<std::string>()>& InstallerSource() {
  static std::function<std::optional<std::string>()> source;
  return source;
}

// The service reports on its own thread; the record is saved on the main one.
void SaveAttributionOnMainThread(const AdjustAttribution& a) {
  // The attribution is captured by value, because the reference belongs to the service's callback
  // and the action runs later.
  MainThreadActionContainer::AddActionOnUpdate(
      [a] { AnalyticsManager::Instance().SaveAttribution(a.network, a.campaign, a.costAmount, a.costCurrency, ""); },
      true);
}

// Reports the installer only when it differs from the stored name. On a first run the stored value
// is "undefined", so a known name is sent and saved; the next run finds the same name and sends
// nothing.
void ReportInstallerPackageName() {
  std::function<std::optional<std::string>()> source;
  {
    std::lock_guard lock(AdjustSourceMutex());
    // Copied so that the source runs without the lock and may itself take time or set a new
    // source.
    source = InstallerSource();
  }
  if (!source) return;
  std::optional<std::string> name = source();
  if (!name || name->empty()) return;
  const std::string stored = AnalyticsStore::LoadString(AdjustAnalytics::InstallerPackageNameKey, "undefined");
  if (*name == stored) return;
  AnalyticsManager::Instance().SendEvent(DefaultEventKeys::RegisterInstallerKey(), *name);
  // Saved after sending, so a stop between the two steps repeats the report instead of losing it.
  AnalyticsStore::SaveString(AdjustAnalytics::InstallerPackageNameKey, *name);
}

}  // namespace

AdjustAnalytics& AdjustAnalytics::Instance() {
  auto& slot = AdjustSlot();
  if (!slot) {
    slot = std::make_unique<AdjustAnalytics>(Platform::ServiceSlot<Platform::IAdjustService>::Get());
    // Registers the slot's reset; the next Instance() after a reset builds a new wrapper with a
    // closed gate, from the service in the slot at that time.
    ProcessStatics::Register(&AdjustSlot(), [] { AdjustSlot().reset(); });
  }
  return *slot;
}

bool AdjustAnalytics::IsInstantiated() { return AdjustSlot() != nullptr; }

AdjustAnalytics::AdjustAnalytics(std::shared_ptr<Platform::IAdjustService> service)
    : shared_(std::make_shared<Shared>()) {
  shared_->service = std::move(service);
}

AdjustAnalytics::~AdjustAnalytics() = default;

bool AdjustAnalytics::IsActivated() const { return shared_->activated.load(); }

void AdjustAnalytics::SetInstallerPackageNameSource(std::function<std::optional<std::string>()> source) {
  std::lock_guard lock(AdjustSourceMutex());
  InstallerSource() = std::move(source);
}

// An empty token or a null service returns before activated is set, so a later call can still
// succeed. After that flag is set, further calls do nothing.
void AdjustAnalytics::Activate(bool active, const std::string& appToken) {
  if (!active || IsActivated()) return;
  if (appToken.empty()) {
    engine::Log::Error("AdjustAnalytics: Invalid Adjust token.");
    return;
  }
  auto service = shared_->service;
  if (!service) {
    engine::Log::Error("AdjustAnalytics.Activate: no attribution service is installed.");
    return;
  }
  // Set before the service starts, while the gate opens only at the end. In between, IsActivated()
  // is already true but DoAfterActivated() still queues.
  shared_->activated = true;
  MainThreadActionContainer::EnsureStarted();

  // The listener may outlive the wrapper, so it holds only a weak pointer and does nothing once
  // the shared state is gone.
  std::weak_ptr<Shared> weak = shared_;
  if (auto* e = engine::Engine::CurrentOrNull()) {
    e->application().AddLifecycleListener([weak](const engine::LifecycleEvent& ev) {
      auto shared = weak.lock();
      if (!shared || !shared->service) return;
      if (ev.kind == engine::LifecycleEvent::Kind::Suspend)
        shared->service->OnPause();
      else if (ev.kind == engine::LifecycleEvent::Kind::Resume)
        shared->service->OnResume();
    });
  }

  const bool debug = IsDebugBuild();
  AdjustConfig config;
  config.appToken = appToken;
  config.environment = debug ? AdjustConfig::Environment::Sandbox : AdjustConfig::Environment::Production;
  config.logLevel = debug ? AdjustConfig::LogLevel::Info : AdjustConfig::LogLevel::Suppress;
  config.sendInBackground = true;
  config.needsCost = true;
  config.launchDeferredDeeplink = true;
  // Handles attributions that change later; GetAttribution() below asks for the current one. Both
  // end in the same save.
  config.attributionChanged = [](const AdjustAttribution& a) { SaveAttributionOnMainThread(a); };
  service->Start(config);
  service->SetEnabled(true);
  service->TrackMeasurementConsent(true);

  service->GetAdid([](const std::string& adid) {
    MainThreadActionContainer::AddActionOnUpdate(
        [adid] { FirebaseAnalytics::Instance().SetUserPropertyOfAdjustId(adid); }, true);
  });
  service->GetAttribution([](const AdjustAttribution& a) { SaveAttributionOnMainThread(a); });

  // Runs the held calls here, in this call to Activate(), so it has to follow Start() and
  // SetEnabled(true).
  shared_->gate->Open();
  if (IsAndroid()) ReportInstallerPackageName();
}

void AdjustAnalytics::DoAfterActivated(std::function<void()> action) { shared_->gate->Run(std::move(action)); }

// The token is looked up now, not when the gate opens: an event without one is dropped even before
// activation and takes no place in the queue.
void AdjustAnalytics::SendEvent(const IEventKey& eventKey, const std::vector<EventValue>& parameters) {
  std::optional<std::string> token = AdjustEventManager::Instance().GetToken(eventKey.EventName());
  if (!token) return;
  Platform::AdjustEvent event;
  event.token = *token;
  const auto& names = eventKey.ParameterNames();
  // Pairs names and values by position and stops at the shorter list: three values for two names
  // send two parameters.
  for (size_t i = 0; i < parameters.size() && i < names.size(); ++i) {
    event.callbackParameters.emplace_back(names[i], ToText(parameters[i]));
    event.partnerParameters.emplace_back(names[i], ToText(parameters[i]));
  }
  DoAfterActivated([service = shared_->service, event = std::move(event)] {
    if (service) service->TrackEvent(event);
  });
}

void AdjustAnalytics::SendAdRevenueEvent(const Ads::AdRevenue& revenue) {
  const Ads::AdMediationType mediation = AnalyticsServices::MediationType();
  std::string source;
  // The source names are the identifiers passed to the service as text. There is no default case,
  // so a new mediation type needs its own case or it goes on with an empty source.
  switch (mediation) {
    case Ads::AdMediationType::ApplovinMax: source = "applovin_max_sdk"; break;
    case Ads::AdMediationType::IronsourceLevelplay: source = "ironsource_sdk"; break;
    case Ads::AdMediationType::AdmobOpenbidding: source = "admob_sdk"; break;
    case Ads::AdMediationType::Dummy:
    case Ads::AdMediationType::MopubWaterfall:
      engine::Log::Error("AdjustAnalytics.SendAdRevenueEvent: Adjust does not support the mediation: " +
                         Ads::ToString(mediation));
      return;
  }
  Platform::AdjustAdRevenue record{source,
                                   revenue.Revenue(),
                                   revenue.CurrencyCode(),
                                   revenue.AdNetwork(),
                                   revenue.AdUnitId(),
                                   revenue.AdPlacementId()};
  DoAfterActivated([service = shared_->service, record = std::move(record)] {
    if (service) service->TrackAdRevenue(record);
  });
}

void AdjustAnalytics::UpdateConversionValue(int value) {
  // The bounds are inclusive: 21 is "low", 22 and 42 are "medium", 43 is "high". The pointer
  // refers to a string literal, so it stays valid while the action waits.
  const char* coarse = value <= 21 ? "low" : value <= 42 ? "medium" : "high";
  DoAfterActivated([service = shared_->service, value, coarse] {
    if (service) service->UpdateConversionValue(value, coarse, false, [](const std::string&) {});
  });
}

// Goes through the gate too, so a request made before activation runs after Activate() has enabled
// the service and is not overridden by it. The activated flag stays set.
void AdjustAnalytics::DeactivateAdjust() {
  DoAfterActivated([service = shared_->service] {
    if (service) service->SetEnabled(false);
  });
}

}  // namespace Tidekit::Analytics
