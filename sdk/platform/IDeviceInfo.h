#pragma once
// IDeviceInfo: the facts of the phone the SDK asks about: its locale, time
// zone, operating system, installer, advertising id and orientation, and
// the developer's strict network checks. Install one with
// ServiceSlot<IDeviceInfo>::Install; the desktop installs DesktopDevice,
// tests a double. Read from any thread.
#include <optional>
#include <string>

namespace Tidekit::Platform {

/// The device's physical orientation, which may be neither upright nor
/// sideways.
enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

class IDeviceInfo {
 public:
  virtual ~IDeviceInfo() = default;
  /// Two-letter region code ("US", "FR").
  [[nodiscard]] virtual std::string RegionCode() const = 0;
  /// Two-letter language code ("en", "fr").
  [[nodiscard]] virtual std::string LanguageCode() const = 0;
  /// IANA time zone id ("America/Los_Angeles").
  [[nodiscard]] virtual std::string TimeZoneId() const = 0;
  /// The operating-system text, e.g. "Android OS 13 / API-33".
  [[nodiscard]] virtual std::string OperatingSystem() const = 0;
  /// The platform API level (Android SDK_INT).
  [[nodiscard]] virtual int ApiLevel() const = 0;
  /// Android 11 and later: the package that initiated the install.
  [[nodiscard]] virtual std::optional<std::string> InitiatingPackageName() const = 0;
  /// Before Android 11: the installer package name of the app.
  [[nodiscard]] virtual std::optional<std::string> InstallerPackageName() const = 0;
  /// The advertising identifier; empty when the user limited it.
  [[nodiscard]] virtual std::string AdvertisingId() const = 0;
  [[nodiscard]] virtual DeviceOrientation Orientation() const = 0;
  /// Switches on the platform's checks that log network access on the main
  /// thread (a development aid).
  virtual void EnableStrictNetworkChecks() = 0;
  [[nodiscard]] virtual bool IsCleartextTrafficPermitted() const = 0;
};

}  // namespace Tidekit::Platform
