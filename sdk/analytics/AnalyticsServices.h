#pragma once
// AnalyticsServices: the settings of the analytics services (the
// attribution service's app token, the user id, the maker's demo app) and
// the switches that start the service wrappers. Loaded from
// "Settings/AnalyticsServices".
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "sdk/core/AdTypes.h"
#include "sdk/core/SettingsObject.h"

namespace Tidekit::Ads {
class AdRevenue;
}

namespace Tidekit::Analytics {

class AnalyticsServices final : public SettingsObject<AnalyticsServices> {
 public:
  static constexpr std::string_view ClassName = "AnalyticsServices";

  // Settings.
  std::string adjustAppToken;      ///< the attribution service's app token of this app
  std::string userId;              ///< see UserId()
  std::string demoAdjustAppToken;  ///< the token of the maker's demo app
  std::string demoBundleId;        ///< the maker's demo app identifier

  void Init() override { isInitialized = true; }

  void ActivateAdjust(bool active);
  void ActivateFirebaseAnalytics(bool active);
  void ActivateFacebookAnalytics(bool active);
  /// The attribution wrapper is active and the analytics and app-events
  /// wrappers are in their active state.
  [[nodiscard]] bool IsActivated() const;

  [[nodiscard]] const std::string& UserId() const { return userId; }
  /// Stores the id and hands it to the analytics wrapper.
  void SetUserId(const std::string& value);

  /// The attribution service's ad revenue, the analytics service's
  /// "ad_impression", then "ad_revenue_paid" through the analytics manager.
  void SendAdRevenueEvent(const Ads::AdRevenue& revenue);
  /// Not supported by the services in use: false.
  bool UpdateConversionValue(const std::string& type, int value) { return false; }

  /// The app is the maker's demo app (its identifier, or one below it).
  [[nodiscard]] bool IsDemoBundleId() const;
  /// A release build needs its own token; logs why when it has none.
  [[nodiscard]] bool IsValid() const;
  void SetDemoSettings() { adjustAppToken = demoAdjustAppToken; }
  void ClearSettings() { adjustAppToken.clear(); }

  /// The ad mediation in use, which names the revenue's source for the
  /// attribution and analytics services. The ad manager installs its
  /// answer; until then ApplovinMax, the ad manager's default.
  [[nodiscard]] static Ads::AdMediationType MediationType();
  static void SetMediationTypeSource(std::function<Ads::AdMediationType()> source);

  friend void from_json(const nlohmann::json& j, AnalyticsServices& s);
};

}  // namespace Tidekit::Analytics
