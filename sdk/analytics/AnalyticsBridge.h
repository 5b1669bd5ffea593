#pragma once
// AnalyticsBridge: where the ad manager, the user data manager and the stage
// records hand their analytics. Unless a test installs its own, the bridge
// forwards to the analytics manager, which holds what comes before its
// Activate (the start-up sends the user record's facts before consent) and
// hands it on once the services are started.
//
// Any thread may send (ad revenue arrives on the ad network's reporting
// thread); installing happens on the main thread at start-up.
#include <memory>
#include <string_view>
#include <vector>

#include "sdk/analytics/EventKey.h"

namespace Tidekit::Ads {
class AdRevenue;
}

namespace Tidekit {

class IAnalyticsBridge {
 public:
  virtual ~IAnalyticsBridge() = default;
  /// An event with its values in parameter order.
  virtual bool SendEvent(const Analytics::IEventKey& key, std::vector<Analytics::EventValue> values) = 0;
  /// Sent only if no event of that name was sent before.
  virtual bool SendUniqueEvent(const Analytics::IEventKey& key, std::vector<Analytics::EventValue> values) = 0;
  /// A paid impression, for the attribution and analytics services.
  virtual void SendAdRevenueEvent(const Ads::AdRevenue& revenue) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  /// The app runs under the SDK maker's demo identifier (the ad manager's
  /// debug log, the mediation's verbose logging and debugger): the
  /// application identifier against AnalyticsServices' `demoBundleId`.
  [[nodiscard]] virtual bool IsDemoBundleId() const;
};

class AnalyticsBridge {
 public:
  /// The installed bridge (never null).
  [[nodiscard]] static std::shared_ptr<IAnalyticsBridge> Get();
  /// Installs `bridge`; null goes back to the analytics manager's.
  static void Install(std::shared_ptr<IAnalyticsBridge> bridge);

  template <class... Ts>
  static bool Send(const Analytics::EventKey<Ts...>& key, const std::type_identity_t<Ts>&... values) {
    return Get()->SendEvent(key, Analytics::EventKey<Ts...>::BoxValues(values...));
  }
  template <class... Ts>
  static bool SendUnique(const Analytics::EventKey<Ts...>& key, const std::type_identity_t<Ts>&... values) {
    return Get()->SendUniqueEvent(key, Analytics::EventKey<Ts...>::BoxValues(values...));
  }
  /// A milestone event without parameters, named by `name`, sent once.
  static bool SendUniqueNamed(const std::string& name);
};

}  // namespace Tidekit
