#pragma once
// DesktopDevice: the Android phone a desktop run stands in for. Its profile
// comes from assets/Settings/DesktopDevice.json, the environment (LANG, TZ;
// the system time zone when TZ is unset) and the --device-* options; the
// network reachability is the machine's own (any interface up besides
// loopback) unless the file or the options set it; the advertising id is
// made once and kept in the data directory unless one is given.
#include <string>

#include "engine/core/Engine.h"
#include "platform/headless/services/DeviceProfile.h"

namespace platform {

class DesktopDevice final : public ProfileDevice {
 public:
  /// Resolves the profile for `engine` (its resources and data directory).
  DesktopDevice(engine::Engine& engine, const DeviceOptions& options);

  /// Makes the device the SDK's and puts its screen facts into the engine.
  static std::shared_ptr<DesktopDevice> Install(engine::Engine& engine, const DeviceOptions& options);

 private:
  static DeviceProfile Load(engine::Engine& engine, const DeviceOptions& options);
};

/// The machine's time zone id from /etc/timezone or /etc/localtime; empty
/// when neither tells.
[[nodiscard]] std::string SystemTimeZoneId();
/// Whether a network interface other than loopback is up.
[[nodiscard]] bool MachineHasNetwork();

}  // namespace platform
