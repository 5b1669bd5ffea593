#include "VelmoraRun.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "AppServices.h"
#include "Autoplay.h"
#include "BenchReport.h"
#include "HeadlessRun.h"
#include "RunConfig.h"
#include "RunLog.h"
#include "Scenes.h"
#include "ScreenshotMoment.h"
#include "SdkRun.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameMaster.h"
#include "platform/headless/FrameStats.h"
#include "sdk/storage/ObjectStorage.h"
#ifdef VELMORA_HAS_DESKTOP
#include "platform/desktop/DesktopApp.h"
#endif

namespace velmora_app {
namespace {

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::function<void(const std::string&)> Teller(const RunLog& log) {
  return [&log](const std::string& line) { log.Tell(line); };
}

int RunHeadless(const RunConfig& config, const RunLog& log, std::chrono::steady_clock::time_point processStart,
                RunSummary& summary) {
  const platform::RunOptions& options = config.run;
  HeadlessRun run(config);
  platform::FrameStats stats;
  stats.set_startupMs(MsSince(processStart));
  int frames = RunHeadlessFrames(run.engine(), run.clock(), options.effectiveFrames(), options.bench ? &stats : nullptr,
                                 config.services);
  engine::Log::Info("headless: ran " + std::to_string(frames) + " frames");
  summary.frames = frames;
  summary.gameSeconds = run.engine().time().time;
  if (Velmora::GameMaster::IsInstantiated()) summary.coins = Velmora::GameMaster::Instance()->Coin();
  if (options.bench && !ReportBench(run.engine(), stats, nullptr, Teller(log), config.bench)) return 1;
  return 0;
}

// A headless run whose progress could not be saved did not do its job,
// however well it played: it says so and fails (the log has said why).
int UnlessProgressWasLost(int code) {
  if (Tidekit::Storage::ObjectStorage::FailedSaves() == 0) return code;
  std::fprintf(stderr, "velmora: the progress of this run could not be saved\n");
  return code != 0 ? code : 1;
}

}  // namespace

// The run itself, between the start line and the closing one.
int RunWith(const RunConfig& config, const RunLog& log, std::chrono::steady_clock::time_point processStart,
            RunSummary& summary);

int Run(const RunConfig& config, std::chrono::steady_clock::time_point processStart) {
  RunLog log(config.run);
  log.Tell(log.StartLine(config.run.seed.value_or(engine::EngineConfig{}.seed)));
  RunSummary summary;
  const int code = RunWith(config, log, processStart, summary);
  log.Tell(SummaryLine(summary, MsSince(processStart) / 1000.0, log));
  return code;
}

int RunWith(const RunConfig& config, const RunLog& log, std::chrono::steady_clock::time_point processStart,
            RunSummary& summary) {
  const platform::RunOptions& options = config.run;
  const AutoplayChoice& autoplay = config.autoplay;
  if (autoplay.validateContent) return RunValidateContent(config, log);
  if (options.headless && autoplay.stages > 0)
    return UnlessProgressWasLost(RunAutoplayHeadless(config, log, processStart, &summary));
  if (options.headless) return UnlessProgressWasLost(RunHeadless(config, log, processStart, summary));
#ifdef VELMORA_HAS_DESKTOP
  // Content with faults is refused before the window opens.
  if (const std::string broken = BrokenContentFor(config); !broken.empty()) {
    std::fprintf(stderr, "velmora: %s\n", broken.c_str());
    return 1;
  }
  platform::desktop::DesktopApp app;
  std::string error;
  // A screenshot at a moment of the game is taken by ScreenshotAtMoment,
  // not by the window after a number of frames.
  platform::RunOptions windowOptions = options;
  const std::string momentShot = config.shotMoment.moment.empty() ? "" : options.screenshotPath;
  if (!momentShot.empty()) windowOptions.screenshotPath.clear();
  if (!app.Open(windowOptions, &error)) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return 1;
  }
  int code = 0;
  {
    engine::Engine engine(EngineConfigFor(options, nullptr));
    app.Attach(engine);
    AppServices services(engine, config, /*headless=*/false);
    // The SDK's run ends before the services are unplugged.
    SdkRun sdk(StartsTheGame(config.scenes));
    engine.scenes().LoadSceneNow(RegisterScenes(engine, config.scenes, /*headless=*/false));
    std::unique_ptr<WindowAutoplay> bot;
    if (autoplay.stages > 0) bot = std::make_unique<WindowAutoplay>(engine, autoplay, log);
    std::unique_ptr<ScreenshotAtMoment> shot;
    if (!momentShot.empty()) shot = std::make_unique<ScreenshotAtMoment>(engine, momentShot, config.shotMoment);
    platform::FrameStats stats;
    // A played window is only watched: each frame's stage and the reloads of
    // the stage changes, read as the next frame begins.
    std::unique_ptr<BenchWatch> watch;
    int watchHook = 0;
    if (options.bench) {
      watch = std::make_unique<BenchWatch>(engine, stats);
      watchHook = engine.AddFrameHook(engine::FramePhase::AfterInput, [w = watch.get()] { w->AfterFrame(); });
    }
    code = app.Run(engine, options.bench ? &stats : nullptr, processStart, &error);
    if (watch) engine.RemoveFrameHook(watchHook);
    if (bot && bot->Failed()) code = 1;
    if (bot) bot->Summarize(summary);
    summary.gameSeconds = engine.time().time;
    if (code == 0 && shot && !shot->Written()) {
      code = 1;
      error = shot->Error();
    }
    shot.reset();
    bot.reset();
    if (code != 0) std::fprintf(stderr, "velmora: %s\n", error.c_str());
    if (options.bench && !ReportBench(engine, stats, watch.get(), Teller(log), config.bench) && code == 0) code = 1;
    engine.Shutdown();
    app.Detach(engine);
  }
  app.Close();
  return code;
#else
  std::fprintf(stderr, "velmora: this build has no window; run with --headless\n");
  return 1;
#endif
}

}  // namespace velmora_app
