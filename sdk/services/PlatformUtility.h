#pragma once
// PlatformUtility: facts about the platform the app runs on: which platform,
// the operating-system version, the installer of the app, and the native
// debugger switch. Device facts come from the installed IDeviceInfo.
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/Application.h"

namespace Tidekit {

/// A dotted version, as far as it goes ("13.0", "4.4.2"); missing parts -1.
struct OSVersion {
  int major = 0;
  int minor = 0;
  int build = -1;
  int revision = -1;
  /// "13", "13.0", "4.4.2"; nothing when it is not a version.
  [[nodiscard]] static std::optional<OSVersion> Parse(std::string_view text);
  [[nodiscard]] std::string ToString() const;
  // The defaulted comparison's own literal 0 is taken for a null pointer.
  friend auto operator<=>(const OSVersion&, const OSVersion&) = default;  // NOLINT(modernize-use-nullptr)
};

class PlatformUtility {
 public:
  [[nodiscard]] static engine::RuntimePlatform GetApplicationPlatform();
  [[nodiscard]] static bool IsTargetPlatform(engine::RuntimePlatform targetPlatform);

  /// The version in the operating-system text ("Android OS 13 / API-33"
  /// gives 13.0). Nothing when it has none; `error` then reads
  /// "Cannot extract OS version from string: <text>".
  [[nodiscard]] static std::optional<OSVersion> GetOSVersion(std::string* error = nullptr);
  /// The version found in an operating-system text.
  [[nodiscard]] static std::optional<OSVersion> ExtractOSVersion(std::string_view osText);

  /// False on another platform or without a version; otherwise whether the
  /// OS version is at least the given one. Errors are logged and give false.
  [[nodiscard]] static bool IsSameVersionOrHigher(engine::RuntimePlatform platform, std::string_view versionString);
  [[nodiscard]] static bool IsSameVersionOrHigher(engine::RuntimePlatform platform, const OSVersion& version);

  /// The package of the store or installer that installed the app (Android
  /// 11 on: the initiating package); nothing when it cannot be told.
  [[nodiscard]] static std::optional<std::string> GetInstallerPackageName();

  /// Development aid: the platform's strict network checks, and a log line
  /// telling whether clear-text traffic is permitted.
  static void ActivateNativeDebugger();
};

}  // namespace Tidekit
