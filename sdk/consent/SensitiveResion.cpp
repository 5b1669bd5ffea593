/*
 * Answers each privacy question by reading the device facts afresh and matching them against fixed
 * lists. The tests without arguments fetch the region, and for California the time zone too, then
 * pass them to the overloads that hold the actual rule. The one value that can change is the CCPA
 * switch, an atomic because callers may be on different threads. ConnectToServices hands the
 * Google and Californian tests to the services that need them.
 */
#include "sdk/consent/SensitiveResion.h"

#include <atomic>
#include <cctype>
#include <memory>

#include "sdk/analytics/FacebookAnalytics.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/platform/IDeviceInfo.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/remote_config/RemoteConfigManager.h"

namespace Tidekit::Consent {
namespace {

std::atomic<bool> gSensitiveToCcpa{false};

// The static key gives each registration from here the same address as its identity. The callback
// puts the switch back to its initial false.
void RegisterSensitiveRegionReset() {
  static int key;
  ProcessStatics::Register(&key, [] { gSensitiveToCcpa = false; });
}

std::string Upper(std::string_view s) {
  std::string out(s);
  // std::toupper is undefined for negative arguments other than EOF, and a plain char may be
  // signed, so the byte goes through unsigned char first.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::shared_ptr<Platform::IDeviceInfo> Device() { return Platform::ServiceSlot<Platform::IDeviceInfo>::Get(); }

class GoogleCheck final : public RemoteConfig::IGoogleSensitiveRegionCheck {
 public:
  [[nodiscard]] bool IsSensitiveToGoogle() const override { return SensitiveResion::IsSensitiveToGoogle(); }
};

}  // namespace

const std::set<std::string, std::less<>>& SensitiveResion::GDPRRegions() {
  // "GI" was listed twice in the list this set was made from; a set holds it once.
  static const std::set<std::string, std::less<>> regions = {
      "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV", "LT",
      "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB", "GF", "GP", "MQ", "ME", "YT", "RE",
      "MF", "GI", "AX", "PM", "GL", "BL", "SX", "AW", "CW", "WF", "PF", "NC", "TF", "AI", "BM", "IO", "VG",
      "KY", "FK", "MS", "PN", "SH", "GS", "TC", "AD", "LI", "MC", "SM", "VA", "JE", "GG", "NO", "IS", "CH"};
  return regions;
}

const std::vector<std::string>& SensitiveResion::CCPATimeZones() {
  static const std::vector<std::string> zones = {"America/Los_Angeles", "US/Pacific"};
  return zones;
}

const std::set<std::string, std::less<>>& SensitiveResion::GoogleSensitiveRegions() {
  static const std::set<std::string, std::less<>> regions = {"CN"};
  return regions;
}

bool SensitiveResion::IsSensitiveToCCPA() { return gSensitiveToCcpa.load(); }

void SensitiveResion::SetSensitiveToCCPA(bool value) {
  // Registered before the value is stored, so a switch that has been turned on already has its
  // reset in place.
  RegisterSensitiveRegionReset();
  gSensitiveToCcpa = value;
}

std::string SensitiveResion::GetRegion() {
  auto device = Device();
  return device ? Upper(device->RegionCode()) : std::string();
}

std::string SensitiveResion::GetTimeZone() {
  auto device = Device();
  return device ? device->TimeZoneId() : std::string();
}

// Case does not matter: "fr" is raised to "FR" and found. An empty region matches nothing.
bool SensitiveResion::IsInGDPR(std::string_view region) { return GDPRRegions().count(Upper(region)) > 0; }

// With the switch on, "us" and "US/Pacific" give true, while "US" and "America/New_York" give
// false. Unlike the region, the time zone must match a listed id exactly, including case.
bool SensitiveResion::IsInCCPA(std::string_view region, std::string_view timeZone, bool sensitiveToCcpa) {
  if (!sensitiveToCcpa || Upper(region) != "US") return false;
  for (const auto& zone : CCPATimeZones())
    if (zone == timeZone) return true;
  return false;
}

bool SensitiveResion::IsSensitiveToGoogle(std::string_view region) {
  return GoogleSensitiveRegions().count(Upper(region)) > 0;
}

bool SensitiveResion::IsInGDPR() { return IsInGDPR(GetRegion()); }
bool SensitiveResion::IsInCCPA() {
  // Leaves before any device lookup while the switch is off. Past this point the switch was on,
  // hence the literal true below.
  if (!IsSensitiveToCCPA()) return false;
  return IsInCCPA(GetRegion(), GetTimeZone(), true);
}
bool SensitiveResion::IsSensitiveToGoogle() { return IsSensitiveToGoogle(GetRegion()); }
bool SensitiveResion::IsInJapan() { return GetRegion() == Japan; }

void SensitiveResion::ConnectToServices() {
  // Both hooks work out their answer when they are asked, so a switch set after connecting still
  // takes effect.
  RemoteConfig::RemoteConfigManager::SetSensitiveRegionCheck(std::make_shared<GoogleCheck>());
  Analytics::FacebookAnalytics::SetCcpaCheck([] { return SensitiveResion::IsInCCPA(); });
}

}  // namespace Tidekit::Consent
