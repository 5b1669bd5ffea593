#pragma once
// FirebaseAnalytics: the wrapper of the analytics service (with its crash
// reporter and installations service). It starts the service, holds calls
// back until the service is ready and turns event keys into the service's
// events and parameters. State: 0 idle, 1 activating, 2 active. Created on
// first use of Instance() with the installed service.
//
// The service answers on its own thread; the wrapper moves the answer back
// to the main thread when it was started there.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/analytics/EventKey.h"
#include "sdk/platform/IFirebaseAnalyticsService.h"

namespace Tidekit::Ads {
class AdRevenue;
}

namespace Tidekit::Analytics {

class ActivationGate;

class FirebaseAnalytics {
 public:
  static constexpr int StateIdle = 0;
  static constexpr int StateActivating = 1;
  static constexpr int StateActive = 2;

  [[nodiscard]] static FirebaseAnalytics& Instance();
  /// Whether the wrapper has been made, without making it.
  [[nodiscard]] static bool IsInstantiated();

  explicit FirebaseAnalytics(std::shared_ptr<Platform::IFirebaseAnalyticsService> service);
  ~FirebaseAnalytics();
  FirebaseAnalytics(const FirebaseAnalytics&) = delete;
  FirebaseAnalytics& operator=(const FirebaseAnalytics&) = delete;

  [[nodiscard]] int state() const;
  [[nodiscard]] bool IsActive() const { return state() == StateActive; }

  /// Starts the service once. `active` false switches collection off and
  /// leaves the wrapper activating for good, so queued calls never run.
  void Activate(bool active);

  void SendEvent(const IEventKey& eventKey, const std::vector<EventValue>& parameters);
  /// int and 64-bit int: integer; float and double: floating; bool: integer
  /// 0 or 1; anything else: the value's text.
  [[nodiscard]] static Platform::FirebaseParameter ToParameter(const std::string& name, ParameterType type,
                                                               const EventValue& value);

  void SetUserId(const std::string& userId);
  void SetUserProperty(const std::string& property, const std::string& value);
  void SetUserPropertyOfAttribution(const std::string& adNetwork, const std::string& campaign);
  /// Once per installation (the stored "adjust_id" flag).
  void SetUserPropertyOfAdjustId(const std::string& id);
  /// "custom_first_open_time": now (UTC) minus the time since start, "yyyyMMddHH".
  void SetUserPropertyOfFirstOpen();
  void SetUserPropertyOfFirstInstallVersion(const std::string& version);
  void SetUserPropertyOfFirstInstallTime(const std::string& time);

  /// "ad_impression" with the platform named after the mediation in use.
  void SendAdRevenueEvent(const Ads::AdRevenue& revenue);

  /// Runs at once when active, else once the wrapper becomes active.
  void DoAfterActivated(std::function<void()> action);
  /// The same, giving up after `timeoutSeconds` of scaled game time;
  /// `action(true)` when active in time, `action(false)` otherwise.
  void DoAfterActivated(std::function<void(bool)> action, double timeoutSeconds);

  /// The installations service's auth token, once active and ten seconds
  /// of real time later; `done(false, reason)` on failure. The token itself
  /// is handed only to `done`, never written to the log.
  void GetToken(std::function<void(bool ok, const std::string& tokenOrReason)> done, bool forceRefresh);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace Tidekit::Analytics
