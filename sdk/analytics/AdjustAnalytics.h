#pragma once
// AdjustAnalytics: the wrapper of the attribution service. Activate() with
// the app token starts the service; calls made before wait for it. It sends
// the events that have an event token, reports ad revenue, and hands every
// attribution the service reports to the analytics manager. Created on
// first use of Instance() with the installed service.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/EventKey.h"
#include "sdk/platform/IAdjustService.h"

namespace Tidekit::Ads {
class AdRevenue;
}

namespace Tidekit::Analytics {

class AdjustAnalytics {
 public:
  static constexpr const char* InstallerPackageNameKey = "installer_package_name";

  [[nodiscard]] static AdjustAnalytics& Instance();
  [[nodiscard]] static bool IsInstantiated();

  explicit AdjustAnalytics(std::shared_ptr<Platform::IAdjustService> service);
  ~AdjustAnalytics();
  AdjustAnalytics(const AdjustAnalytics&) = delete;
  AdjustAnalytics& operator=(const AdjustAnalytics&) = delete;

  [[nodiscard]] bool IsActivated() const;
  /// Starts the service once, when `active` and the token is not empty.
  void Activate(bool active, const std::string& appToken);

  /// With an event token for the event's name: an event with every
  /// parameter as callback and partner parameter (name -> value text).
  void SendEvent(const IEventKey& eventKey, const std::vector<EventValue>& parameters);
  void SendAdRevenueEvent(const Ads::AdRevenue& revenue);
  /// Store conversion value with its coarse value ("low" up to 21,
  /// "medium" to 42, "high" above); errors are ignored.
  void UpdateConversionValue(int value);
  void DeactivateAdjust();

  /// Runs at once when active, else once activated.
  void DoAfterActivated(std::function<void()> action);

  /// Where the installer package name comes from (the platform utility);
  /// unset or empty answers mean "not known" and nothing is reported.
  static void SetInstallerPackageNameSource(std::function<std::optional<std::string>()> source);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace Tidekit::Analytics
