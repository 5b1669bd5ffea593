/*
 * Reads the desktop's analytics settings into one options value and builds the five services from
 * it. LoadDesktopAnalyticsOptions fills the options, a caller can put the result of
 * RemoteConfigUrlFromArgs in place of the loaded URL, and the constructor passes the values on and
 * plugs each service into its slot. The slots and the two hooks are static state that the
 * destructor empties whoever set it last, so keep one instance at a time.
 */
#include "platform/desktop/services/AnalyticsDesktopServices.h"

#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "platform/desktop/services/AdjustDesktopService.h"
#include "platform/desktop/services/EngineAnalyticsDesktopService.h"
#include "platform/desktop/services/FacebookDesktopService.h"
#include "platform/desktop/services/FirebaseDesktopService.h"
#include "platform/desktop/services/HttpCurlClient.h"
#include "platform/desktop/services/RemoteConfigDesktopService.h"
#include "sdk/analytics/AdjustAnalytics.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/remote_config/GoogleSensitiveRegionCheck.h"
#include "sdk/remote_config/RemoteConfigManager.h"

namespace Tidekit::Desktop {

// dataDir is filled before the file is looked at, so the early returns below still give options
// the services can write with.
DesktopAnalyticsOptions LoadDesktopAnalyticsOptions(engine::Engine& engine) {
  DesktopAnalyticsOptions o;
  o.dataDir = engine.application().persistentDataPath();
  engine::JsonLoad load = engine.resources().LoadJson("Settings/DesktopDevice");
  if (!load.exists) return o;
  // A root that parses but is not an object, such as a list, is treated like a broken file.
  if (!load.value || !load.value->is_object()) {
    engine::Log::Error("DesktopDevice settings are not readable, using the defaults: " + load.error);
    return o;
  }
  // Absent and null entries keep the defaults; an entry of the wrong type
  // is reported and keeps its default too.
  const nlohmann::json& j = *load.value;
  // Writes `out` only when it finds a string, so the value already there serves as the default. An
  // empty string counts as given: "network": "" replaces "organic".
  auto text = [](const nlohmann::json& obj, const char* key, std::string& out) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    if (it->is_string())
      out = it->get<std::string>();
    else
      engine::Log::Error(std::string("DesktopDevice settings: \"") + key + "\" is not a text; using the default");
  };
  // Whole numbers are accepted too: 10 and 10.0 both give 10.0, while the text "10" is reported
  // and leaves `out` alone.
  auto number = [](const nlohmann::json& obj, const char* key, double& out) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    if (it->is_number())
      out = it->get<double>();
    else
      engine::Log::Error(std::string("DesktopDevice settings: \"") + key + "\" is not a number; using the default");
  };
  text(j, "region", o.region);
  text(j, "remoteConfigUrl", o.remoteConfigUrl);
  text(j, "installer", o.installer);
  number(j, "remoteConfigTimeoutSeconds", o.remoteConfigTimeoutSeconds);
  number(j, "analyticsStartDelaySeconds", o.startDelaySeconds);
  if (auto it = j.find("attribution"); it != j.end() && it->is_object()) {
    text(*it, "network", o.attribution.network);
    text(*it, "campaign", o.attribution.campaign);
    text(*it, "costCurrency", o.attribution.costCurrency);
    // -1 stands for "no amount given". It survives a missing, null or wrongly typed entry, and
    // costAmount is then not touched; an amount of 0 passes the test and is stored as a real cost.
    double cost = -1;
    number(*it, "costAmount", cost);
    if (cost >= 0) o.attribution.costAmount = cost;
  }
  return o;
}

// The first match wins, and the scan starts at 1 to pass over the program name. A bare flag at the
// very end has no value and is ignored.
std::optional<std::string> RemoteConfigUrlFromArgs(int argc, const char* const* argv) {
  constexpr const char* kFlag = "--remote-config";
  const size_t n = std::strlen(kFlag);
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, kFlag) == 0 && i + 1 < argc) return std::string(argv[i + 1]);
    // The flag has 15 characters, so in "--remote-config=a.json" a[15] is '=' and the value starts
    // at 16. Testing a[n] keeps longer flags with the same beginning from matching.
    // "--remote-config=" gives an empty string, not nullopt.
    if (std::strncmp(a, kFlag, n) == 0 && a[n] == '=') return std::string(a + n + 1);
  }
  return std::nullopt;
}

DesktopAnalyticsServices::DesktopAnalyticsServices(const DesktopAnalyticsOptions& o, const engine::Clock& clock)
    : adjust_(std::make_shared<AdjustDesktopService>(o.dataDir, clock, o.attribution, o.startDelaySeconds)),
      firebase_(std::make_shared<FirebaseDesktopService>(o.dataDir, clock, o.startDelaySeconds)),
      facebook_(std::make_shared<FacebookDesktopService>(o.dataDir, clock, o.startDelaySeconds)),
      engine_(std::make_shared<EngineAnalyticsDesktopService>(o.dataDir, clock, o.startDelaySeconds)),
      remoteConfig_(std::make_shared<RemoteConfigDesktopService>(
          RemoteConfigDesktopService::Options{o.remoteConfigUrl, o.dataDir, o.remoteConfigTimeoutSeconds}, clock,
          std::make_shared<HttpCurlClient>())) {
  // All five services exist by now, so nothing reachable through a slot is half built.
  Platform::ServiceSlot<Platform::IAdjustService>::Install(adjust_);
  Platform::ServiceSlot<Platform::IFirebaseAnalyticsService>::Install(firebase_);
  Platform::ServiceSlot<Platform::IFacebookService>::Install(facebook_);
  Platform::ServiceSlot<Platform::IEngineAnalyticsService>::Install(engine_);
  Platform::ServiceSlot<Platform::IRemoteConfigService>::Install(remoteConfig_);
  // The lambdas outlive this constructor while `o` is only a reference, so they capture copies of
  // the strings.
  const std::string region = o.region;
  RemoteConfig::RemoteConfigManager::SetSensitiveRegionCheck(
      std::make_shared<RemoteConfig::RegionCodeGoogleSensitiveCheck>([region] { return region; }));
  const std::string installer = o.installer;
  Analytics::AdjustAnalytics::SetInstallerPackageNameSource([installer]() -> std::optional<std::string> {
    // An empty name means the settings gave none; the source then reports no installer instead of
    // an empty one.
    if (installer.empty()) return std::nullopt;
    return installer;
  });
}

// Waits for the services one after another on the calling thread. Never call it from a task on one
// of their workers: AnalyticsWorker::Settle would wait for the very task that is calling it.
void DesktopAnalyticsServices::Settle() {
  adjust_->Settle();
  firebase_->Settle();
  facebook_->Settle();
  engine_->Settle();
  remoteConfig_->Settle();
}

// This body runs before the members are released, so the slots are emptied while the services are
// still alive.
DesktopAnalyticsServices::~DesktopAnalyticsServices() {
  Platform::ServiceSlot<Platform::IAdjustService>::Clear();
  Platform::ServiceSlot<Platform::IFirebaseAnalyticsService>::Clear();
  Platform::ServiceSlot<Platform::IFacebookService>::Clear();
  Platform::ServiceSlot<Platform::IEngineAnalyticsService>::Clear();
  Platform::ServiceSlot<Platform::IRemoteConfigService>::Clear();
  RemoteConfig::RemoteConfigManager::SetSensitiveRegionCheck(nullptr);
  Analytics::AdjustAnalytics::SetInstallerPackageNameSource(nullptr);
}

}  // namespace Tidekit::Desktop
