#pragma once
// SensitiveResion: whether privacy rules apply to this device, from its
// region code and time zone: the European data-protection area (GDPR
// regions), California (when the CCPA check is switched on), the regions
// where Google services must not be asked, Japan. Answers are not cached;
// the consent manager keeps its own answer in the consent record.
// The device facts come from the installed IDeviceInfo; without one the
// region and time zone read as empty, which is sensitive nowhere.
// Thread-safe.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Tidekit::Consent {

class SensitiveResion {
 public:
  /// Regions under the European data-protection rules (ISO 3166-1 alpha-2).
  static const std::set<std::string, std::less<>>& GDPRRegions();
  /// Time-zone ids of California.
  static const std::vector<std::string>& CCPATimeZones();
  /// Regions where the Google services behind remote configuration are not
  /// asked.
  static const std::set<std::string, std::less<>>& GoogleSensitiveRegions();
  static constexpr std::string_view Japan = "JP";

  /// The CCPA switch; false at start, nothing in the app sets it.
  [[nodiscard]] static bool IsSensitiveToCCPA();
  static void SetSensitiveToCCPA(bool value);

  [[nodiscard]] static bool IsInGDPR();
  /// False unless the CCPA switch is on; then the region is "US" and the
  /// time zone one of CCPATimeZones.
  [[nodiscard]] static bool IsInCCPA();
  [[nodiscard]] static bool IsSensitiveToPrivacy() { return IsInGDPR() || IsInCCPA(); }
  [[nodiscard]] static bool IsSensitiveToGoogle();
  [[nodiscard]] static bool IsInJapan();

  /// The device's time-zone id ("Europe/Paris").
  [[nodiscard]] static std::string GetTimeZone();
  /// The device's region code, upper case ("FR").
  [[nodiscard]] static std::string GetRegion();

  // The same tests on given facts.
  [[nodiscard]] static bool IsInGDPR(std::string_view region);
  [[nodiscard]] static bool IsInCCPA(std::string_view region, std::string_view timeZone, bool sensitiveToCcpa);
  [[nodiscard]] static bool IsSensitiveToGoogle(std::string_view region);

  /// Makes this the answer of remote configuration's Google check and of the
  /// app-events wrapper's Californian check.
  static void ConnectToServices();
};

}  // namespace Tidekit::Consent
