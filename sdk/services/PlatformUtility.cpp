/*
 * Answers questions about the running platform, the system version and the app's installer. A
 * version check goes from the device's system text through a regular expression to
 * OSVersion::Parse, and the numbers are then compared part by part. Results are not cached: the
 * engine and the device service are looked up on each call, and either may be absent.
 */
#include "sdk/services/PlatformUtility.h"

#include <regex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/platform/IDeviceInfo.h"
#include "sdk/platform/ServiceSlot.h"

namespace Tidekit {
namespace {

std::shared_ptr<Platform::IDeviceInfo> Device() { return Platform::ServiceSlot<Platform::IDeviceInfo>::Get(); }

// Turns "13" into "13.0" and leaves "4.4.2" as it is. Empty text becomes ".0", which Parse turns
// down because its first part is empty.
std::string WithMinor(std::string_view text) {
  std::string s(text);
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

}  // namespace

// Fills the parts from left to right; those not reached keep their defaults, so "4.4.2" leaves
// revision at -1. One empty part, as in "13." or "4..2", fails the whole text.
std::optional<OSVersion> OSVersion::Parse(std::string_view text) {
  OSVersion v;
  int* parts[] = {&v.major, &v.minor, &v.build, &v.revision};
  size_t pos = 0;
  int count = 0;
  while (count < 4) {
    size_t end = text.find('.', pos);
    std::string_view part = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    // At most nine digits, so that value cannot overflow an int.
    if (part.empty() || part.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    *parts[count++] = value;
    if (end == std::string_view::npos) break;
    pos = end + 1;
    // A dot after the fourth part means that a fifth follows, so "1.2.3.4.5" is no version.
    if (count == 4) return std::nullopt;
  }
  if (count < 2) v.minor = 0;
  return v;
}

std::string OSVersion::ToString() const {
  std::string s = std::to_string(major) + "." + std::to_string(minor);
  if (build >= 0) s += "." + std::to_string(build);
  if (build >= 0 && revision >= 0) s += "." + std::to_string(revision);
  return s;
}

engine::RuntimePlatform PlatformUtility::GetApplicationPlatform() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? e->application().platform : engine::RuntimePlatform::Android;
}

bool PlatformUtility::IsTargetPlatform(engine::RuntimePlatform targetPlatform) {
  return GetApplicationPlatform() == targetPlatform;
}

// Searches instead of matching the whole text, so what surrounds the version is ignored: "Android
// OS 4.4.2 / API-19" captures "4.4.2".
std::optional<OSVersion> PlatformUtility::ExtractOSVersion(std::string_view osText) {
  static const std::regex pattern("Android OS (([0-9]+)(\\.[0-9]+)*)");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_search(osText.begin(), osText.end(), m, pattern)) return std::nullopt;
  return OSVersion::Parse(WithMinor(m[1].str()));
}

std::optional<OSVersion> PlatformUtility::GetOSVersion(std::string* error) {
  auto device = Device();
  std::string text = device ? device->OperatingSystem() : std::string();
  auto version = ExtractOSVersion(text);
  if (!version && error) *error = "Cannot extract OS version from string: " + text;
  return version;
}

bool PlatformUtility::IsSameVersionOrHigher(engine::RuntimePlatform platform, std::string_view versionString) {
  // Parsed before the platform is checked, so a malformed version string is logged on every
  // platform.
  auto wanted = OSVersion::Parse(WithMinor(versionString));
  if (!wanted) {
    engine::Log::Error("PlatformUtility.IsSameVersionOrHigher: not a version: " + std::string(versionString));
    return false;
  }
  return IsSameVersionOrHigher(platform, *wanted);
}

bool PlatformUtility::IsSameVersionOrHigher(engine::RuntimePlatform platform, const OSVersion& version) {
  if (!IsTargetPlatform(platform)) return false;
  std::string error;
  auto current = GetOSVersion(&error);
  if (!current) {
    engine::Log::Error("PlatformUtility.IsSameVersionOrHigher: " + error);
    return false;
  }
  // Parts compare in the order major, minor, build, revision. A missing part is -1 and sorts below
  // 0: 4.4.2 is at least 4.4, but 4.4 is not at least 4.4.0.
  return *current >= version;
}

std::optional<std::string> PlatformUtility::GetInstallerPackageName() {
  auto device = Device();
  if (!device) return std::nullopt;
  constexpr int kAndroid11 = 30;
  auto name = device->ApiLevel() >= kAndroid11 ? device->InitiatingPackageName() : device->InstallerPackageName();
  // An empty name counts as unknown, so callers have only one case to test.
  if (name && name->empty()) return std::nullopt;
  return name;
}

void PlatformUtility::ActivateNativeDebugger() {
  auto device = Device();
  if (!device) {
    engine::Log::Warning("PlatformUtility.ActivateNativeDebugger: no device service is installed");
    return;
  }
  device->EnableStrictNetworkChecks();
  engine::Log::Info(
      std::string("PlatformUtility.ActivateNativeDebugger: NetworkSecurityPolicy.isCleartextTrafficPermitted: ") +
      (device->IsCleartextTrafficPermitted() ? "True" : "False"));
}

}  // namespace Tidekit
