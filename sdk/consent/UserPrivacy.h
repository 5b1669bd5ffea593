#pragma once
// UserPrivacy: what a consent-management platform following the IAB
// Transparency and Consent Framework (version 2) left in the app's plain
// preferences — the TC string, the Google Additional Consent string and
// whether GDPR applies — and which ad networks the user consented to.
// Main thread (it reads the current engine's preferences).
#include <map>
#include <string>
#include <vector>

#include "sdk/consent/ConsentTypes.h"
#include "sdk/services/Ternary.h"

namespace Tidekit::Consent {

/// The ad networks the SDK knows. Not every one has a Google Additional
/// Consent provider id.
enum class AdNetwork { AppLovin, Facebook, ironSource, LINE, UnityAds, AdMob, Pangle, Vungle };

class UserPrivacy {
 public:
  static constexpr const char* TCStringKey = "IABTCF_TCString";
  static constexpr const char* ACStringKey = "IABTCF_AddtlConsent";
  static constexpr const char* GdprAppliesKey = "IABTCF_gdprApplies";

  /// The Google Additional Consent provider id of each network that has one.
  static const std::map<AdNetwork, int>& ACStringIDs();

  /// Empty when missing.
  [[nodiscard]] static std::string TCString();
  [[nodiscard]] static std::string ACString();
  /// 1 True, 0 False, anything else (missing reads -1) Undefined.
  [[nodiscard]] static Ternary GdprApplies();

  /// One answer per network, in order: all Undefined unless GDPR applies;
  /// then True when the network's provider id is among the consented ids of
  /// the AC string, False when not, Undefined for a network without an id.
  [[nodiscard]] static std::vector<Ternary> IsConsentedWithACString(const std::vector<AdNetwork>& networks);
  /// The provider ids the user consented to in an AC string: "1~89.1301" and
  /// "2~89.1301~dv.33" both give 89 and 1301 (ids after "~dv." were only
  /// disclosed, not consented to).
  [[nodiscard]] static std::vector<std::string> ConsentedProviderIds(const std::string& acString);

  /// The platform's tracking authorisation (Undefined on Android).
  [[nodiscard]] static AppTrackingTransparencyStatus GetAppTrackingTransparencyStatus();
};

}  // namespace Tidekit::Consent
