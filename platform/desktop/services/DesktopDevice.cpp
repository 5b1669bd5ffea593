/*
 * Builds the desktop's device profile from the settings file, the environment and the caller's
 * options, and fills the gaps from the machine itself: time zone, network state and a lasting
 * advertising id. Install is the way in: it constructs the device, which runs Load, applies the
 * profile to the engine and then publishes the device in its slot.
 */
#include "platform/desktop/services/DesktopDevice.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cctype>
#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/FileWriter.h"
#include "engine/app/Files.h"
#include "engine/app/Screen.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "sdk/platform/ServiceSlot.h"

namespace platform {
namespace {

// An id as NewAdvertisingId makes them: 8-4-4-4-12 hex digits, not all
// zero (the zero id is the platform's "no id", never one that is kept).
bool IsAdvertisingId(const std::string& id) {
  // 36 is 32 digits plus the four dashes at 8, 13, 18 and 23. The length must match exactly, so an
  // id followed by a line break (37) is refused.
  if (id.size() != 36 || id == "00000000-0000-0000-0000-000000000000") return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
  }
  return true;
}

// Makes a random version 4 UUID: the fixed 4 is the version, and the y position must be 8, 9, a or
// b. For that position the low two bits pick the digit, so a roll of 14 gives 2 and thus 'a'. The
// fixed 4 also means the result can never be the zero id.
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

// Tries /etc/timezone first, without its trailing line break, and then the target of the
// /etc/localtime link. Returns an empty string when neither names a zone.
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
    // 9 is the length of "zoneinfo/": a target of /usr/share/zoneinfo/Asia/Tokyo gives
    // "Asia/Tokyo".
    if (at != std::string::npos) return s.substr(at + 9);
  }
  return {};
}

// One interface that is up, running and not loopback is enough. This tells of a link, not of
// whether any server can be reached; a failed query counts as no network.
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
  // Passes the environment through and steps in only for an unset TZ, so a TZ set by the user wins
  // over the system's zone.
  auto withSystemZone = [env](const char* name) -> std::optional<std::string> {
    auto v = env(name);
    if (!v && std::string_view(name) == "TZ") {
      std::string zone = SystemTimeZoneId();
      if (!zone.empty()) return zone;
    }
    return v;
  };
  DeviceOptions o = options;
  // The machine is asked only when neither the options nor the settings name a network; a null
  // entry counts as not named.
  bool networkSet = o.network.has_value() ||
                    (settings.value && settings.value->contains("network") && !(*settings.value)["network"].is_null());
  if (!networkSet) o.network = MachineHasNetwork() ? "wifi" : "none";
  std::string problems;
  DeviceProfile p = DeviceProfile::Resolve(settings.value ? &*settings.value : nullptr, withSystemZone, o, &problems);
  if (!problems.empty()) engine::Log::Error("DesktopDevice: Settings/DesktopDevice: " + problems);
  // An id given in the options, even an empty one, is respected: nothing is then read or made.
  if (p.advertisingId.empty() && !options.advertisingId) {
    std::string path = engine::files::Join(engine.application().persistentDataPath(), "DesktopAdvertisingId");
    std::string readError;
    auto kept = engine::files::ReadFile(path, readError);
    if (kept && IsAdvertisingId(*kept)) {
      p.advertisingId = *kept;
    } else {
      // A file that is there but unusable is moved aside before a new id is written to the same
      // path. A missing file gives neither text nor error and goes straight to a new id.
      if (kept)
        engine::files::SetAsideLogged("DesktopDevice", path, "does not hold an advertising id; a new one is made");
      else if (!readError.empty())
        engine::files::SetAsideLogged("DesktopDevice", path,
                                      "cannot be read (" + readError + "); a new advertising id is made");
      p.advertisingId = NewAdvertisingId();
      // Kept by the writer's thread: the device is made without waiting for the disk.
      engine::files::FileWriter::Shared().Write(path, p.advertisingId, [path](bool ok, const std::string&) {
        if (!ok) engine::Log::Warning("DesktopDevice: the advertising id could not be kept in " + path);
      });
    }
  }
  return p;
}

DesktopDevice::DesktopDevice(engine::Engine& engine, const DeviceOptions& options)
    : ProfileDevice(Load(engine, options)) {}

std::shared_ptr<DesktopDevice> DesktopDevice::Install(engine::Engine& engine, const DeviceOptions& options) {
  auto device = std::make_shared<DesktopDevice>(engine, options);
  // Applied before the device is published, so whoever finds it in the slot sees a screen and
  // application that already match.
  device->profile().ApplyTo(engine.screen(), engine.application());
  Tidekit::Platform::ServiceSlot<Tidekit::Platform::IDeviceInfo>::Install(device);
  return device;
}

}  // namespace platform
