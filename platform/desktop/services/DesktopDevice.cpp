#include "platform/desktop/services/DesktopDevice.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Files.h"
#include "engine/app/Screen.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "sdk/platform/ServiceSlot.h"

namespace platform {
namespace {

std::string NewAdvertisingId() {
  std::random_device rd;
  std::uniform_int_distribution<int> hex(0, 15);
  std::string id = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
  for (char& c : id) {
    if (c == 'x') c = "0123456789abcdef"[hex(rd)];
    if (c == 'y') c = "89ab"[hex(rd) & 3];
  }
  return id;
}

}  // namespace

std::string SystemTimeZoneId() {
  if (auto text = engine::files::ReadFile("/etc/timezone")) {
    std::string tz = *text;
    while (!tz.empty() && std::isspace(static_cast<unsigned char>(tz.back()))) tz.pop_back();
    if (!tz.empty()) return tz;
  }
  std::error_code ec;
  auto target = std::filesystem::read_symlink("/etc/localtime", ec);
  if (!ec) {
    std::string s = target.string();
    auto at = s.find("zoneinfo/");
    if (at != std::string::npos) return s.substr(at + 9);
  }
  return {};
}

bool MachineHasNetwork() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr) continue;
    unsigned flags = a->ifa_flags;
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) up = true;
  }
  freeifaddrs(list);
  return up;
}

DeviceProfile DesktopDevice::Load(engine::Engine& engine, const DeviceOptions& options) {
  engine::JsonLoad settings = engine.resources().LoadJson("Settings/DesktopDevice");
  if (settings.exists && !settings.value)
    engine::Log::Error("DesktopDevice: " + settings.error + "; using the environment and the defaults");
  auto env = DeviceProfile::ProcessEnvironment();
  auto withSystemZone = [env](const char* name) -> std::optional<std::string> {
    auto v = env(name);
    if (!v && std::string_view(name) == "TZ") {
      std::string zone = SystemTimeZoneId();
      if (!zone.empty()) return zone;
    }
    return v;
  };
  DeviceOptions o = options;
  bool networkSet = o.network.has_value() ||
                    (settings.value && settings.value->contains("network") && !(*settings.value)["network"].is_null());
  if (!networkSet) o.network = MachineHasNetwork() ? "wifi" : "none";
  std::string problems;
  DeviceProfile p = DeviceProfile::Resolve(settings.value ? &*settings.value : nullptr, withSystemZone, o, &problems);
  if (!problems.empty()) engine::Log::Error("DesktopDevice: Settings/DesktopDevice: " + problems);
  if (p.advertisingId.empty() && !options.advertisingId) {
    std::string path = engine::files::Join(engine.application().persistentDataPath(), "DesktopAdvertisingId");
    if (auto kept = engine::files::ReadFile(path); kept && !kept->empty()) {
      p.advertisingId = *kept;
    } else {
      p.advertisingId = NewAdvertisingId();
      if (!engine::files::WriteFileAtomic(path, p.advertisingId))
        engine::Log::Warning("DesktopDevice: the advertising id could not be kept in " + path);
    }
  }
  return p;
}

DesktopDevice::DesktopDevice(engine::Engine& engine, const DeviceOptions& options)
    : ProfileDevice(Load(engine, options)) {}

std::shared_ptr<DesktopDevice> DesktopDevice::Install(engine::Engine& engine, const DeviceOptions& options) {
  auto device = std::make_shared<DesktopDevice>(engine, options);
  device->profile().ApplyTo(engine.screen(), engine.application());
  Tidekit::Platform::ServiceSlot<Tidekit::Platform::IDeviceInfo>::Install(device);
  return device;
}

}  // namespace platform
