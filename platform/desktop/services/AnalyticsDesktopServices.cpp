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
#include "sdk/platform/ServiceSlot.h"
#include "sdk/remote_config/GoogleSensitiveRegionCheck.h"
#include "sdk/remote_config/RemoteConfigManager.h"

namespace Tidekit::Desktop {

DesktopAnalyticsOptions LoadDesktopAnalyticsOptions(engine::Engine& engine) {
  DesktopAnalyticsOptions o;
  o.dataDir = engine.application().persistentDataPath();
  engine::JsonLoad load = engine.resources().LoadJson("Settings/DesktopDevice");
  if (!load.exists) return o;
  if (!load.value || !load.value->is_object()) {
    engine::Log::Error("DesktopDevice settings are not readable, using the defaults: " + load.error);
    return o;
  }
  const nlohmann::json& j = *load.value;
  try {
    o.region = j.value("region", o.region);
    o.remoteConfigUrl = j.value("remoteConfigUrl", o.remoteConfigUrl);
    o.remoteConfigTimeoutSeconds = j.value("remoteConfigTimeoutSeconds", o.remoteConfigTimeoutSeconds);
    o.startDelaySeconds = j.value("analyticsStartDelaySeconds", o.startDelaySeconds);
    if (auto it = j.find("attribution"); it != j.end() && it->is_object()) {
      o.attribution.network = it->value("network", o.attribution.network);
      o.attribution.campaign = it->value("campaign", o.attribution.campaign);
      o.attribution.costCurrency = it->value("costCurrency", o.attribution.costCurrency);
      if (auto cost = it->find("costAmount"); cost != it->end() && cost->is_number())
        o.attribution.costAmount = cost->get<double>();
    }
  } catch (const std::exception& ex) {
    engine::Log::Error(std::string("DesktopDevice settings: a value has the wrong type, using the defaults: ") +
                       ex.what());
    DesktopAnalyticsOptions defaults;
    defaults.dataDir = o.dataDir;
    return defaults;
  }
  return o;
}

std::optional<std::string> RemoteConfigUrlFromArgs(int argc, const char* const* argv) {
  constexpr const char* kFlag = "--remote-config";
  const size_t n = std::strlen(kFlag);
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, kFlag) == 0 && i + 1 < argc) return std::string(argv[i + 1]);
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
  Platform::ServiceSlot<Platform::IAdjustService>::Install(adjust_);
  Platform::ServiceSlot<Platform::IFirebaseAnalyticsService>::Install(firebase_);
  Platform::ServiceSlot<Platform::IFacebookService>::Install(facebook_);
  Platform::ServiceSlot<Platform::IEngineAnalyticsService>::Install(engine_);
  Platform::ServiceSlot<Platform::IRemoteConfigService>::Install(remoteConfig_);
  const std::string region = o.region;
  RemoteConfig::RemoteConfigManager::SetSensitiveRegionCheck(
      std::make_shared<RemoteConfig::RegionCodeGoogleSensitiveCheck>([region] { return region; }));
}

DesktopAnalyticsServices::~DesktopAnalyticsServices() {
  Platform::ServiceSlot<Platform::IAdjustService>::Clear();
  Platform::ServiceSlot<Platform::IFirebaseAnalyticsService>::Clear();
  Platform::ServiceSlot<Platform::IFacebookService>::Clear();
  Platform::ServiceSlot<Platform::IEngineAnalyticsService>::Clear();
  Platform::ServiceSlot<Platform::IRemoteConfigService>::Clear();
  RemoteConfig::RemoteConfigManager::SetSensitiveRegionCheck(nullptr);
}

}  // namespace Tidekit::Desktop
