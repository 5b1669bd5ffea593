#pragma once
// DeviceProfile: the facts of the phone a desktop or headless run stands in
// for (locale, time zone, network, installer, advertising id, screen dpi and
// safe area, API level). Each fact comes from, in rising precedence: the
// built-in Android phone, the environment (LANG, TZ), the settings file
// assets/Settings/DesktopDevice.json (fields left out or null do not count),
// and the command line (DeviceOptions). ProfileDevice serves a profile as
// the SDK's IDeviceInfo.
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "sdk/platform/IDeviceInfo.h"

namespace platform {

class CommandLine;

/// Command-line overrides; unset fields leave the fact to the lower sources.
struct DeviceOptions {
  std::optional<std::string> region;         ///< --device-region FR
  std::optional<std::string> language;       ///< --device-language fr
  std::optional<std::string> timeZone;       ///< --device-time-zone Europe/Paris
  std::optional<std::string> network;        ///< --device-network none|wifi|carrier
  std::optional<std::string> installer;      ///< --device-installer com.android.vending
  std::optional<std::string> advertisingId;  ///< --device-advertising-id <uuid>
  std::optional<float> dpi;                  ///< --device-dpi 440
  std::optional<engine::Rect> safeArea;      ///< --device-safe-area x,y,w,h
  std::optional<int> apiLevel;               ///< --device-api-level 33
};

/// Registers the --device-* options on the app's parser.
void AddDeviceOptions(CommandLine& cli, DeviceOptions& options);

struct DeviceProfile {
  std::string region = "US";
  std::string language = "en";
  std::string timeZone = "UTC";
  engine::NetworkReachability network = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
  std::string installer = "com.android.vending";
  /// Empty: none chosen (the desktop makes and keeps one).
  std::string advertisingId;
  float dpi = 320;
  /// Unset: the whole screen.
  std::optional<engine::Rect> safeArea;
  int apiLevel = 33;

  /// "Android OS 13 / API-33" for API level 33.
  [[nodiscard]] std::string OperatingSystem() const;

  using GetEnv = std::function<std::optional<std::string>(const char* name)>;
  /// Resolves the profile; `settings` may be null (no file). A field of the
  /// wrong type is skipped with its complaint added to `problems`.
  [[nodiscard]] static DeviceProfile Resolve(const nlohmann::json* settings, const GetEnv& env,
                                             const DeviceOptions& options, std::string* problems = nullptr);
  /// The process's environment.
  [[nodiscard]] static GetEnv ProcessEnvironment();

  /// Puts dpi, safe area and reachability into the engine's screen and
  /// application facts.
  void ApplyTo(engine::ScreenState& screen, engine::Application& application) const;
};

/// Android's version name of an API level ("13" for 33; "" when unknown).
[[nodiscard]] std::string AndroidVersionOfApiLevel(int apiLevel);

class ProfileDevice : public Tidekit::Platform::IDeviceInfo {
 public:
  explicit ProfileDevice(DeviceProfile profile) : profile_(std::move(profile)) {}

  [[nodiscard]] std::string RegionCode() const override { return profile_.region; }
  [[nodiscard]] std::string LanguageCode() const override { return profile_.language; }
  [[nodiscard]] std::string TimeZoneId() const override { return profile_.timeZone; }
  [[nodiscard]] std::string OperatingSystem() const override { return profile_.OperatingSystem(); }
  [[nodiscard]] int ApiLevel() const override { return profile_.apiLevel; }
  [[nodiscard]] std::optional<std::string> InitiatingPackageName() const override;
  [[nodiscard]] std::optional<std::string> InstallerPackageName() const override;
  [[nodiscard]] std::string AdvertisingId() const override { return profile_.advertisingId; }
  [[nodiscard]] Tidekit::Platform::DeviceOrientation Orientation() const override;
  void EnableStrictNetworkChecks() override;
  [[nodiscard]] bool IsCleartextTrafficPermitted() const override { return false; }

  void SetOrientation(Tidekit::Platform::DeviceOrientation o);
  [[nodiscard]] bool strictNetworkChecks() const;
  [[nodiscard]] const DeviceProfile& profile() const { return profile_; }

 private:
  DeviceProfile profile_;
  mutable std::mutex mutex_;
  Tidekit::Platform::DeviceOrientation orientation_ = Tidekit::Platform::DeviceOrientation::Portrait;
  bool strict_ = false;
};

}  // namespace platform
