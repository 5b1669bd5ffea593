#pragma once
// FacebookAnalytics: the wrapper of the social network's app-events
// service. It starts the service (with the data processing options the
// user's region needs), holds events back until the service is ready and
// renames events and parameters to the service's own names. State: 0 idle,
// 1 activating, 2 active. Created on first use of Instance() with the
// installed service.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sdk/analytics/EventKey.h"
#include "sdk/platform/IFacebookService.h"

namespace Tidekit::Analytics {

class FacebookAnalytics {
 public:
  static constexpr int StateIdle = 0;
  static constexpr int StateActivating = 1;
  static constexpr int StateActive = 2;

  /// Our event names and the service's names for them.
  [[nodiscard]] static const std::map<std::string, std::string>& EventNameTable();
  /// Our parameter names and the service's names for them.
  [[nodiscard]] static const std::map<std::string, std::string>& ParameterNameTable();
  /// Parameters whose value is also the event's value to sum.
  [[nodiscard]] static const std::set<std::string>& ParamToSum();

  [[nodiscard]] static FacebookAnalytics& Instance();
  [[nodiscard]] static bool IsInstantiated();

  explicit FacebookAnalytics(std::shared_ptr<Platform::IFacebookService> service);
  ~FacebookAnalytics();
  FacebookAnalytics(const FacebookAnalytics&) = delete;
  FacebookAnalytics& operator=(const FacebookAnalytics&) = delete;

  [[nodiscard]] int state() const;
  [[nodiscard]] bool IsActive() const { return state() == StateActive; }

  /// Starts the service unless it is initialised already (`active` is not
  /// consulted).
  void Activate(bool active);
  void SendEvent(const IEventKey& eventKey, const std::vector<EventValue>& parameters);
  void SetAdvertiserTrackingEnabled(bool enabled) {}

  void DoAfterActivated(std::function<void()> action);

  /// Whether the user is under the Californian privacy law (the consent
  /// module's answer); unset reads as not.
  static void SetCcpaCheck(std::function<bool()> isInCcpa);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace Tidekit::Analytics
