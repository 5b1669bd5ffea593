/*
 * Builds the phone facts of a run by laying sources over one another, then hands them to the
 * engine and the SDK. Resolve starts from the defaults and lets the environment, the settings and
 * the command line overwrite them in turn, so the order of its blocks is the precedence.
 * AddDeviceOptions fills the DeviceOptions that Resolve reads, so parsing has to come first. The
 * finished profile goes into the engine's state through ApplyTo, and ProfileDevice answers the
 * SDK's questions from its own copy.
 */
#include "platform/headless/services/DeviceProfile.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/headless/CommandLine.h"

namespace platform {
namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool IsLetters(std::string_view s, size_t min, size_t max) {
  if (s.size() < min || s.size() > max) return false;
  for (char c : s)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return true;
}

// Ignores case and accepts several words for each state. No value means an unknown word, which the
// callers use to reject it or to keep what they had.
std::optional<engine::NetworkReachability> ParseNetwork(std::string_view text) {
  std::string t = Lower(std::string(text));
  if (t == "none" || t == "offline" || t == "notreachable") return engine::NetworkReachability::NotReachable;
  if (t == "wifi" || t == "lan" || t == "online") return engine::NetworkReachability::ReachableViaLocalAreaNetwork;
  if (t == "carrier" || t == "mobile") return engine::NetworkReachability::ReachableViaCarrierDataNetwork;
  return std::nullopt;
}

std::optional<engine::Rect> ParseRect(std::string_view text) {
  engine::Rect r;
  std::string s(text);
  // Commas become blanks so that the stream can read four numbers in a row: 0,80,1080,2200 gives x
  // 0, y 80, width 1080, height 2200.
  for (char& c : s)
    if (c == ',') c = ' ';
  std::istringstream in(s);
  if (!(in >> r.x >> r.y >> r.width >> r.height) || r.width < 0 || r.height < 0) return std::nullopt;
  // Anything left after the fourth number, such as a fifth one or a unit, makes the whole text
  // invalid.
  std::string rest;
  if (in >> rest) return std::nullopt;
  return r;
}

/// "fr_FR.UTF-8" gives language "fr" and region "FR"; "C" and "POSIX" give nothing.
void ApplyLang(const std::string& lang, DeviceProfile& p) {
  // Drops the encoding and the modifier, so sr_RS@latin becomes sr_RS. Without either mark the
  // whole text is kept.
  std::string base = lang.substr(0, lang.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") return;
  size_t sep = base.find_first_of("_-");
  std::string language = base.substr(0, sep);
  // The two halves are judged separately, and one that does not fit leaves the earlier value
  // alone: zh_Hans sets the language to zh but keeps the region.
  if (IsLetters(language, 2, 3)) p.language = Lower(language);
  if (sep != std::string::npos) {
    std::string region = base.substr(sep + 1);
    if (IsLetters(region, 2, 2)) p.region = Upper(region);
  }
}

void ApplyTz(std::string tz, DeviceProfile& p) {
  // The colon has to go first, since the folder prefix is only recognised at the very start:
  // :/usr/share/zoneinfo/Europe/Paris becomes Europe/Paris.
  if (!tz.empty() && tz.front() == ':') tz.erase(0, 1);
  const std::string zoneinfo = "/usr/share/zoneinfo/";
  if (tz.rfind(zoneinfo, 0) == 0) tz.erase(0, zoneinfo.size());
  if (!tz.empty()) p.timeZone = tz;
}

// Copies one settings field into target if it is present and not null. The conversion throws
// before the assignment happens, so a field of the wrong type leaves target as the lower sources
// set it. Complaints are joined with semicolons, and a null problems drops them.
template <class T>
void Take(const nlohmann::json& j, const char* key, T& target, std::string* problems) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  try {
    target = it->get<T>();
  } catch (const std::exception&) {
    if (problems) *problems += std::string(problems->empty() ? "" : "; ") + key + " has the wrong type";
  }
}

}  // namespace

std::string AndroidVersionOfApiLevel(int apiLevel) {
  switch (apiLevel) {
    case 21: return "5.0";
    case 22: return "5.1";
    case 23: return "6.0";
    case 24: return "7.0";
    case 25: return "7.1";
    case 26: return "8.0";
    case 27: return "8.1";
    case 28: return "9";
    case 29: return "10";
    case 30: return "11";
    case 31: return "12";
    case 32: return "12.1";
    case 33: return "13";
    case 34: return "14";
    case 35: return "15";
    default: return "";
  }
}

std::string DeviceProfile::OperatingSystem() const {
  std::string version = AndroidVersionOfApiLevel(apiLevel);
  // A level outside the table stands in for its own version: 36 gives Android OS 36 / API-36.
  if (version.empty()) version = std::to_string(apiLevel);
  return "Android OS " + version + " / API-" + std::to_string(apiLevel);
}

DeviceProfile::GetEnv DeviceProfile::ProcessEnvironment() {
  // Empty variables are reported as unset, so an empty TZ or LANG does not count as a source. The
  // value is copied because the buffer from getenv can change when the environment does.
  return [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
  };
}

DeviceProfile DeviceProfile::Resolve(const nlohmann::json* settings, const GetEnv& env, const DeviceOptions& o,
                                     std::string* problems) {
  DeviceProfile p;
  // Later names in the loop overwrite earlier ones, but only the parts they supply: LANG=fr_FR
  // with LC_MESSAGES=de gives language de and region FR. An empty env function skips this source.
  if (env) {
    // LC_ALL and LC_MESSAGES win over LANG, as for every other program.
    for (const char* name : {"LANG", "LC_MESSAGES", "LC_ALL"})
      if (auto v = env(name)) ApplyLang(*v, p);
    if (auto tz = env("TZ")) ApplyTz(*tz, p);
  }
  if (settings && settings->is_object()) {
    const nlohmann::json& j = *settings;
    Take(j, "region", p.region, problems);
    Take(j, "language", p.language, problems);
    Take(j, "timeZone", p.timeZone, problems);
    Take(j, "installer", p.installer, problems);
    Take(j, "advertisingId", p.advertisingId, problems);
    Take(j, "dpi", p.dpi, problems);
    Take(j, "apiLevel", p.apiLevel, problems);
    // Read as text first because the profile holds an enum. A missing, null or mistyped field
    // leaves the text empty, and the network stays as it was.
    std::string network;
    Take(j, "network", network, problems);
    if (!network.empty()) {
      if (auto n = ParseNetwork(network)) {
        p.network = *n;
      } else if (problems) {
        *problems += std::string(problems->empty() ? "" : "; ") + "network must be none, wifi or carrier";
      }
    }
    std::vector<float> safe;
    Take(j, "safeArea", safe, problems);
    // The four numbers are x, y, width and height. Any other count leaves the area unset, which
    // ApplyTo treats as the whole screen.
    if (safe.size() == 4) p.safeArea = engine::Rect{safe[0], safe[1], safe[2], safe[3]};
  }
  // What counts is whether an option was given, not whether it has text, so an empty
  // --device-advertising-id clears the id from the settings.
  if (o.region) p.region = *o.region;
  if (o.language) p.language = *o.language;
  if (o.timeZone) p.timeZone = *o.timeZone;
  if (o.network)
    if (auto n = ParseNetwork(*o.network)) p.network = *n;
  if (o.installer) p.installer = *o.installer;
  if (o.advertisingId) p.advertisingId = *o.advertisingId;
  if (o.dpi) p.dpi = *o.dpi;
  if (o.safeArea) p.safeArea = *o.safeArea;
  if (o.apiLevel) p.apiLevel = *o.apiLevel;
  // Case is evened out last so that it covers every source: a region written as fr in the settings
  // also ends up as FR.
  p.region = Upper(p.region);
  p.language = Lower(p.language);
  return p;
}

void DeviceProfile::ApplyTo(engine::ScreenState& screen, engine::Application& application) const {
  screen.dpi = dpi;
  // The fallback is worked out from the current width and height, so these must be set before the
  // call; a later resize does not change it.
  screen.safeArea = safeArea.value_or(engine::Rect{0, 0, float(screen.width), float(screen.height)});
  application.internetReachability = network;
  application.platform = engine::RuntimePlatform::Android;
}

void AddDeviceOptions(CommandLine& cli, DeviceOptions& o) {
  // Makes a handler that stores text in one optional field. A null ok accepts any text, even
  // empty; otherwise what is returned as the error. The tests are plain function pointers, so the
  // lambdas passed as ok cannot capture anything.
  auto text = [](std::optional<std::string>& target, bool (*ok)(std::string_view), const char* what) {
    // Hold the field by pointer: a lambda that captures a reference
    // parameter by reference may keep the parameter, not the field.
    std::optional<std::string>* field = &target;
    return [field, ok, what](std::string_view v) -> std::string {
      if (ok && !ok(v)) return what;
      *field = std::string(v);
      return {};
    };
  };
  cli.AddValue("--device-region", "CODE", "region code of the phone (US, FR, ...)",
               text(
                   o.region, [](std::string_view v) { return IsLetters(v, 2, 2); }, "a two-letter region code"));
  cli.AddValue("--device-language", "CODE", "language code of the phone (en, fr, ...)",
               text(
                   o.language, [](std::string_view v) { return IsLetters(v, 2, 3); }, "a two-letter language code"));
  cli.AddValue("--device-time-zone", "ZONE", "time zone id (Europe/Paris, America/Los_Angeles, ...)",
               text(
                   o.timeZone, [](std::string_view v) { return !v.empty(); }, "a time zone id"));
  cli.AddValue("--device-network", "KIND", "network reachability: none, wifi or carrier",
               text(
                   o.network, [](std::string_view v) { return ParseNetwork(v).has_value(); }, "none, wifi or carrier"));
  cli.AddValue("--device-installer", "PACKAGE", "installer package name", text(o.installer, nullptr, ""));
  cli.AddValue("--device-advertising-id", "ID", "advertising id (empty: limited)", text(o.advertisingId, nullptr, ""));
  cli.AddValue("--device-dpi", "DPI", "screen dots per inch", [&o](std::string_view v) -> std::string {
    // stof throws both when no number can be read and when it is out of range for a float; either
    // way the user gets the same error text as for zero or less.
    try {
      float dpi = std::stof(std::string(v));
      if (dpi <= 0) return "a positive number";
      o.dpi = dpi;
      return {};
    } catch (const std::exception&) {
      return "a positive number";
    }
  });
  cli.AddValue("--device-safe-area", "X,Y,W,H", "safe area in pixels from the bottom-left",
               [&o](std::string_view v) -> std::string {
                 auto r = ParseRect(v);
                 if (!r) return "four numbers x,y,w,h";
                 o.safeArea = *r;
                 return {};
               });
  cli.AddValue("--device-api-level", "LEVEL", "Android API level (default 33)",
               [&o](std::string_view v) -> std::string {
                 int64_t level = 0;
                 // The bounds are checked on the 64-bit value, which makes the cast to int below
                 // lossless.
                 if (!CommandLine::ParseInt64(v, level) || level < 1 || level > 100) return "a level between 1 and 100";
                 o.apiLevel = static_cast<int>(level);
                 return {};
               });
}

std::optional<std::string> ProfileDevice::InitiatingPackageName() const {
  // An empty installer means that no package is known, and the SDK gets no value instead of an
  // empty name.
  if (profile_.installer.empty()) return std::nullopt;
  return profile_.installer;
}

// The profile holds a single package name, so both questions get the same answer.
std::optional<std::string> ProfileDevice::InstallerPackageName() const { return InitiatingPackageName(); }

Tidekit::Platform::DeviceOrientation ProfileDevice::Orientation() const {
  // The mutex guards orientation_ and strict_, the fields that change after construction. No
  // method here writes profile_, so its getters take no lock.
  std::lock_guard lock(mutex_);
  return orientation_;
}

void ProfileDevice::SetOrientation(Tidekit::Platform::DeviceOrientation o) {
  std::lock_guard lock(mutex_);
  orientation_ = o;
}

// One-way switch: no method of this class sets strict_ back to false.
void ProfileDevice::EnableStrictNetworkChecks() {
  std::lock_guard lock(mutex_);
  strict_ = true;
}

bool ProfileDevice::strictNetworkChecks() const {
  std::lock_guard lock(mutex_);
  return strict_;
}

}  // namespace platform
