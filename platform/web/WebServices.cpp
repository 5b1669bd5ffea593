/*
 * Builds the run's services in the constructor and takes them apart in the destructor. Options
 * from the page are laid over the defaults and the loaded settings, then each service is created,
 * kept in Held and published through a ServiceSlot, where the SDK looks it up by interface. One
 * fetch client serves both remote configuration and the general HTTP slot. Teardown resets the
 * SDK's statics first, then empties the slots, and the last references go with Held.
 */
#include "platform/web/WebServices.h"

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "platform/desktop/services/AdServices.h"
#include "platform/desktop/services/AdjustDesktopService.h"
#include "platform/desktop/services/AnalyticsDesktopServices.h"
#include "platform/desktop/services/ConsentServices.h"
#include "platform/desktop/services/DesktopDevice.h"
#include "platform/desktop/services/DesktopVibrator.h"
#include "platform/desktop/services/EngineAnalyticsDesktopService.h"
#include "platform/desktop/services/FacebookDesktopService.h"
#include "platform/desktop/services/FirebaseDesktopService.h"
#include "platform/desktop/services/LocalAdNetwork.h"
#include "platform/desktop/services/NotificationDesktopService.h"
#include "platform/desktop/services/PushDesktopService.h"
#include "platform/desktop/services/RemoteConfigDesktopService.h"
#include "platform/desktop/services/UmpLocal.h"
#include "platform/desktop/services/VideoProceduralPlayback.h"
#include "platform/web/BrowserUrlOpener.h"
#include "platform/web/FetchHttpClient.h"
#include "sdk/analytics/AdjustAnalytics.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/remote_config/GoogleSensitiveRegionCheck.h"
#include "sdk/remote_config/RemoteConfigManager.h"

namespace platform::web {

namespace desk = Tidekit::Desktop;
namespace slots = Tidekit::Platform;

// Keeps the services alive for the run beside the references in the slots. Being defined only
// here, it spares the header all the service includes, and it is why the destructor must live in
// this file. Members are destroyed in reverse order, so a new service that uses another belongs
// below it.
struct WebServices::Held {
  std::shared_ptr<platform::DesktopDevice> device;
  std::shared_ptr<platform::DesktopVibrator> vibrator;
  std::shared_ptr<desk::AdjustDesktopService> adjust;
  std::shared_ptr<desk::FirebaseDesktopService> firebase;
  std::shared_ptr<desk::FacebookDesktopService> facebook;
  std::shared_ptr<desk::EngineAnalyticsDesktopService> engineAnalytics;
  std::shared_ptr<desk::RemoteConfigDesktopService> remoteConfig;
  std::unique_ptr<Tidekit::Desktop::LocalAdServices> ads;
  std::unique_ptr<Tidekit::Desktop::LocalConsentServices> consent;
  std::shared_ptr<desk::NotificationDesktopService> notifications;
  std::shared_ptr<desk::PushDesktopService> push;
  std::shared_ptr<desk::VideoProceduralPlayback> video;
};

WebServices::WebServices(engine::Engine& engine, const WebServiceOptions& options) : held_(std::make_unique<Held>()) {
  const std::string dataDir = engine.application().persistentDataPath();
  const engine::Clock& clock = engine.clock();

  platform::DeviceOptions device;
  // An empty string means "not given" and leaves the DeviceOptions default in place; an unset safe
  // area works the same way.
  if (!options.language.empty()) device.language = options.language;
  if (!options.region.empty()) device.region = options.region;
  if (!options.timeZone.empty()) device.timeZone = options.timeZone;
  if (options.safeArea) device.safeArea = options.safeArea;
  held_->device = platform::DesktopDevice::Install(engine, device);
  held_->vibrator = platform::DesktopVibrator::Install();

  desk::DesktopAnalyticsOptions analytics = desk::LoadDesktopAnalyticsOptions(engine);
  // Page options win over the loaded ones, again only when not empty. A region of "DE", say, goes
  // to the device above, to the analytics options here, and from there to the sensitive region
  // check below.
  if (!options.remoteConfigUrl.empty()) analytics.remoteConfigUrl = options.remoteConfigUrl;
  if (!options.region.empty()) analytics.region = options.region;
  // Shared, because the remote configuration service and the IHttpClient slot both hold this one
  // client.
  auto http = std::make_shared<FetchHttpClient>();
  held_->adjust = std::make_shared<desk::AdjustDesktopService>(analytics.dataDir, clock, analytics.attribution,
                                                               analytics.startDelaySeconds);
  held_->firebase =
      std::make_shared<desk::FirebaseDesktopService>(analytics.dataDir, clock, analytics.startDelaySeconds);
  held_->facebook =
      std::make_shared<desk::FacebookDesktopService>(analytics.dataDir, clock, analytics.startDelaySeconds);
  held_->engineAnalytics =
      std::make_shared<desk::EngineAnalyticsDesktopService>(analytics.dataDir, clock, analytics.startDelaySeconds);
  held_->remoteConfig = std::make_shared<desk::RemoteConfigDesktopService>(
      desk::RemoteConfigDesktopService::Options{analytics.remoteConfigUrl, analytics.dataDir,
                                                analytics.remoteConfigTimeoutSeconds},
      clock, http);
  slots::ServiceSlot<slots::IAdjustService>::Install(held_->adjust);
  slots::ServiceSlot<slots::IFirebaseAnalyticsService>::Install(held_->firebase);
  slots::ServiceSlot<slots::IFacebookService>::Install(held_->facebook);
  slots::ServiceSlot<slots::IEngineAnalyticsService>::Install(held_->engineAnalytics);
  slots::ServiceSlot<slots::IRemoteConfigService>::Install(held_->remoteConfig);
  // Copied into the lambda by value: the check outlives this constructor, and a reference to the
  // local analytics options would dangle. The installer name below is captured the same way.
  const std::string region = analytics.region;
  Tidekit::RemoteConfig::RemoteConfigManager::SetSensitiveRegionCheck(
      std::make_shared<Tidekit::RemoteConfig::RegionCodeGoogleSensitiveCheck>([region] { return region; }));
  const std::string installer = analytics.installer;
  Tidekit::Analytics::AdjustAnalytics::SetInstallerPackageNameSource([installer]() -> std::optional<std::string> {
    // An empty name is reported as no installer at all, not as an installer with an empty name.
    if (installer.empty()) return std::nullopt;
    return installer;
  });

  Tidekit::Desktop::LocalAdNetworkSettings ads;
  // A settings resource that is absent or not an object, or one without an "adNetwork" object,
  // leaves the ad network on its default settings.
  if (auto settings = engine.resources().LoadJson("Settings/DesktopDevice");
      settings.value && settings.value->is_object()) {
    if (auto it = settings.value->find("adNetwork"); it != settings.value->end() && it->is_object())
      from_json(*it, ads);
  }
  // The page's main thread never waits for the stand-ins' threads: what they
  // report comes through the main-thread dispatcher a frame later.
  held_->ads = Tidekit::Desktop::InstallLocalAdServices(engine, ads, Tidekit::Desktop::FrameSettle::Poll);
  // Poll for the same reason as the ads above: the main thread must not wait. The consent platform
  // takes its default settings, with nothing read from the resources.
  held_->consent = Tidekit::Desktop::InstallLocalConsentServices(engine, Tidekit::Desktop::UmpLocalSettings{},
                                                                 Tidekit::Desktop::FrameSettle::Poll);

  slots::ServiceSlot<slots::IHttpClient>::Install(http);
  slots::ServiceSlot<slots::IUrlOpener>::Install(std::make_shared<BrowserUrlOpener>());
  // Notifications and push messaging keep to the application's persistent data path, while the
  // analytics services above use the directory named in their own options.
  held_->notifications = desk::NotificationDesktopService::Install(dataDir, clock);
  held_->push = desk::PushDesktopService::Install(dataDir);
  held_->video = desk::VideoProceduralPlayback::Install();
}

WebServices::~WebServices() {
  // The SDK's managers hold on to the services; the run ends for them
  // first, so every service (and its threads) goes with this object.
  Tidekit::ProcessStatics::ResetAll();
  // Clearing a slot drops only the slot's reference; Held still has its own until the destructor's
  // body ends. A service installed in the constructor needs its matching Clear here, or the slot
  // would keep it alive after this object.
  slots::ServiceSlot<slots::IVideoPlayback>::Clear();
  slots::ServiceSlot<slots::IPushMessaging>::Clear();
  slots::ServiceSlot<slots::ILocalNotificationService>::Clear();
  slots::ServiceSlot<slots::IUrlOpener>::Clear();
  slots::ServiceSlot<slots::IHttpClient>::Clear();
  // Consent goes before the ads, the reverse of their installation, and both go while the
  // analytics and remote configuration slots are still filled.
  held_->consent.reset();
  held_->ads.reset();
  slots::ServiceSlot<slots::IAdjustService>::Clear();
  slots::ServiceSlot<slots::IFirebaseAnalyticsService>::Clear();
  slots::ServiceSlot<slots::IFacebookService>::Clear();
  slots::ServiceSlot<slots::IEngineAnalyticsService>::Clear();
  slots::ServiceSlot<slots::IRemoteConfigService>::Clear();
  // Both hooks are static and would otherwise keep the constructor's lambdas after this object is
  // gone.
  Tidekit::RemoteConfig::RemoteConfigManager::SetSensitiveRegionCheck(nullptr);
  Tidekit::Analytics::AdjustAnalytics::SetInstallerPackageNameSource(nullptr);
  slots::ServiceSlot<slots::IVibrator>::Clear();
  slots::ServiceSlot<slots::IDeviceInfo>::Clear();
}

}  // namespace platform::web
