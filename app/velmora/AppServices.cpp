#include "AppServices.h"

#include <algorithm>
#include <atomic>

#include <charconv>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "Autoplay.h"
#include "RunConfig.h"
#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/autoplay/AutoplayBot.h"
#include "platform/headless/HeadlessDriver.h"
#include "sdk/platform/IHttpClient.h"
#include "sdk/platform/ServiceSlot.h"
#include "util/NumberText.h"
#ifdef VELMORA_HAS_DESKTOP
#include "platform/desktop/services/AdServices.h"
#include "platform/desktop/services/AnalyticsDesktopServices.h"
#include "platform/desktop/services/RemoteConfigDesktopService.h"
#include "platform/desktop/services/ConsentServices.h"
#include "platform/desktop/services/DesktopDevice.h"
#include "platform/desktop/services/DesktopVibrator.h"
#include "platform/desktop/services/HttpCurlClient.h"
#include "platform/desktop/services/NotificationDesktopService.h"
#include "platform/desktop/services/PushDesktopService.h"
#include "platform/desktop/services/UrlOpener.h"
#include "platform/desktop/services/VideoProceduralPlayback.h"
#endif

namespace velmora_app {
namespace {

platform::CommandLine::Apply Seconds(std::string label, double* target) {
  return [label, target](std::string_view v) -> std::string {
    double s = 0;
    auto [end, ec] = OstrinUtilities::FromChars(v.data(), v.data() + v.size(), s);
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(s) || s < 0)
      return label + " needs a number of seconds, 0 or more, not '" + std::string(v) + "'";
    *target = s;
    return {};
  };
}

}  // namespace

void AddAppServiceOptions(platform::CommandLine& cli, AppServiceOptions& options) {
  platform::AddDeviceOptions(cli, options.device);
  cli.AddValue("--suspend-at", "SECONDS",
               "headless: send the app to the background after SECONDS of game time (the run ends there unless "
               "--resume-after is given)",
               Seconds("--suspend-at", &options.suspendAt));
  cli.AddValue("--resume-after", "SECONDS", "headless: bring the app back after SECONDS in the background",
               Seconds("--resume-after", &options.resumeAfter));
  cli.AddCheck([&options]() -> std::string {
    if (options.resumeAfter >= 0 && options.suspendAt < 0) return "--resume-after needs --suspend-at";
    return {};
  });
}

#ifdef VELMORA_HAS_DESKTOP

namespace {

// The autoplay bot in front of the headless ad screen: it stays on an
// interstitial for the auto-close time and watches a rewarded ad to its end
// (the close follows the reward), or leaves one early now and then, as its
// options and the run's seed choose.
Tidekit::Desktop::LocalAdNetwork::Viewer BotAdViewer(Velmora::Autoplay::BotOptions options, uint64_t seed,
                                                     const Tidekit::Desktop::LocalAdNetworkSettings& ads) {
  auto rewardedSeen = std::make_shared<std::atomic<int>>(0);
  const double stay = ads.autoCloseSeconds;
  const double rewardAfter = ads.rewardAfterSeconds;
  return [options, seed, stay, rewardAfter, rewardedSeen](const Tidekit::Desktop::LocalAdNetwork::ShowingAd& ad) {
    if (ad.kind != Tidekit::Platform::MaxAdKind::Rewarded) return stay;
    const int index = rewardedSeen->fetch_add(1);
    const bool toTheEnd = Velmora::Autoplay::AutoplayBot::WatchesRewardedToEnd(options, seed, index);
    const double seconds = toTheEnd ? std::max(stay, rewardAfter) : std::min(stay, rewardAfter * 0.5);
    engine::Log::Info("autoplay: rewarded ad " + std::to_string(index + 1) +
                      (toTheEnd ? " watched to its end" : " left early, before its reward"));
    return seconds;
  };
}

}  // namespace

struct AppServices::Held {
  std::shared_ptr<platform::DesktopDevice> device;
  std::shared_ptr<platform::DesktopVibrator> vibrator;
  std::unique_ptr<Tidekit::Desktop::DesktopAnalyticsServices> analytics;
  std::unique_ptr<Tidekit::Desktop::LocalAdServices> ads;
  std::unique_ptr<Tidekit::Desktop::LocalConsentServices> consent;
  std::shared_ptr<Tidekit::Desktop::UrlOpener> urls;
  std::shared_ptr<Tidekit::Desktop::NotificationDesktopService> notifications;
  std::shared_ptr<Tidekit::Desktop::PushDesktopService> push;
  std::shared_ptr<Tidekit::Desktop::VideoProceduralPlayback> video;
  engine::Engine* engine = nullptr;
  int remoteConfigSettle = 0;  // the frame hook of a headless run, or 0
};

AppServices::AppServices(engine::Engine& engine, const RunConfig& config, bool headless)
    : held_(std::make_unique<Held>()) {
  const AppServiceOptions& options = config.services;
  const std::string dataDir = engine.application().persistentDataPath();
  const engine::Clock& clock = engine.clock();
  held_->device = platform::DesktopDevice::Install(engine, options.device);
  held_->vibrator = platform::DesktopVibrator::Install();

  auto analytics = Tidekit::Desktop::LoadDesktopAnalyticsOptions(engine);
  if (!config.scenes.remoteConfigUrl.empty()) analytics.remoteConfigUrl = config.scenes.remoteConfigUrl;
  held_->analytics = std::make_unique<Tidekit::Desktop::DesktopAnalyticsServices>(analytics, clock);
  held_->engine = &engine;
  // Game time runs far ahead of real time in a headless run: each frame
  // first lets the analytics and remote-configuration stand-ins do what is
  // due, as the ad network and the consent platform do, so the game meets
  // their answers at the same game time however fast the frames run.
  if (headless)
    held_->remoteConfigSettle = engine.AddFrameHook(engine::FramePhase::AfterInput,
                                                    [services = held_->analytics.get()] { services->Settle(); });

  Tidekit::Desktop::LocalAdNetworkSettings ads;
  bool autoCloseSet = false;
  if (auto desktop = engine.resources().LoadJson("Settings/DesktopDevice");
      desktop.value && desktop.value->is_object()) {
    if (auto it = desktop.value->find("adNetwork"); it != desktop.value->end() && it->is_object()) {
      from_json(*it, ads);
      autoCloseSet = it->contains("autoCloseSeconds");
    }
  }
  // Nobody taps an ad screen in a headless run: full-screen ads close by
  // themselves, a rewarded one once it has paid.
  if (headless && !autoCloseSet) ads.autoCloseSeconds = 3;
  held_->ads = Tidekit::Desktop::InstallLocalAdServices(engine, ads);
  if (headless && config.autoplay.botAds && ads.autoCloseSeconds >= 0)
    held_->ads->network().SetViewer(BotAdViewer(BotOptionsFor(config.autoplay), engine.config().seed, ads));

  Tidekit::Desktop::UmpLocalSettings ump;
  if (headless) ump.autoAnswer = "consent";
  held_->consent = Tidekit::Desktop::InstallLocalConsentServices(engine, ump);

  Tidekit::Platform::ServiceSlot<Tidekit::Platform::IHttpClient>::Install(
      std::make_shared<Tidekit::Desktop::HttpCurlClient>());
  Tidekit::Desktop::UrlOpenerOptions urls;
  urls.dataDir = dataDir;
  urls.launch = !headless;
  held_->urls = Tidekit::Desktop::UrlOpener::Install(urls, clock);
  held_->notifications = Tidekit::Desktop::NotificationDesktopService::Install(dataDir, clock);
  held_->push = Tidekit::Desktop::PushDesktopService::Install(dataDir);
  held_->video = Tidekit::Desktop::VideoProceduralPlayback::Install();
}

AppServices::~AppServices() {
  using namespace Tidekit::Platform;
  // The SDK's managers and wrappers have let go of the services (SdkRun
  // goes first), so every service, and its threads, which read the run's
  // clock, goes with this object, before the engine and the clock.
  ServiceSlot<IVideoPlayback>::Clear();
  ServiceSlot<IPushMessaging>::Clear();
  ServiceSlot<ILocalNotificationService>::Clear();
  ServiceSlot<IUrlOpener>::Clear();
  ServiceSlot<IHttpClient>::Clear();
  if (held_->remoteConfigSettle != 0) held_->engine->RemoveFrameHook(held_->remoteConfigSettle);
  held_->consent.reset();
  held_->ads.reset();
  held_->analytics.reset();
  ServiceSlot<IVibrator>::Clear();
  ServiceSlot<IDeviceInfo>::Clear();
}

#else

struct AppServices::Held {};
AppServices::AppServices(engine::Engine&, const RunConfig&, bool) : held_(std::make_unique<Held>()) {}
AppServices::~AppServices() = default;

#endif

int RunHeadlessFrames(engine::Engine& engine, engine::ManualClock& clock, int frames, platform::FrameStats* stats,
                      const AppServiceOptions& options) {
  platform::HeadlessDriver driver(engine);
  if (options.suspendAt < 0) return driver.Run(frames, stats);

  const int beforeSuspend = static_cast<int>(std::ceil(options.suspendAt / platform::kFixedFrameSeconds - 1e-9));
  int run = driver.Run(beforeSuspend, stats);
  if (engine.application().quitRequested()) return run;
  auto& app = engine.application();
  app.Suspend();
  engine::Log::Info("headless: suspended at " + clock.Now().FormatIso() + " after " + std::to_string(run) + " frames");
  if (options.resumeAfter < 0) return run;
  clock.Advance(options.resumeAfter);
  app.Resume(options.resumeAfter);
  engine::Log::Info("headless: resumed at " + clock.Now().FormatIso());
  // At least a second in the foreground again, so the resume's work runs.
  const int after = std::max(frames - run, 60);
  return run + driver.Run(after, stats);
}

}  // namespace velmora_app
