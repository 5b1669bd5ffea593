#include "VelmoraRun.h"

#include <cstdio>
#include <memory>

#include "AppServices.h"
#include "Autoplay.h"
#include "HeadlessRun.h"
#include "RunLog.h"
#include "Scenes.h"
#include "ScreenshotMoment.h"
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

int RunHeadless(const platform::RunOptions& options, std::chrono::steady_clock::time_point processStart,
                RunSummary& summary) {
  HeadlessRun run(options);
  platform::FrameStats stats;
  stats.set_startupMs(MsSince(processStart));
  int frames = RunHeadlessFrames(run.engine(), run.clock(), options.effectiveFrames(),
                                 options.bench ? &stats : nullptr, GetAppServiceOptions());
  engine::Log::Info("headless: ran " + std::to_string(frames) + " frames");
  summary.frames = frames;
  summary.gameSeconds = run.engine().time().time;
  if (Velmora::GameMaster::IsInstantiated()) summary.coins = Velmora::GameMaster::Instance()->Coin();
  if (options.bench) TellRun(stats.BenchLine(platform::ResidentMegabytes()));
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
int RunWith(const RunLog& log, const platform::RunOptions& options,
            std::chrono::steady_clock::time_point processStart, RunSummary& summary);

int Run(const platform::RunOptions& options, std::chrono::steady_clock::time_point processStart) {
  RunLog log(options);
  TellRun(log.StartLine(options.seed.value_or(engine::EngineConfig{}.seed)));
  RunSummary summary;
  const int code = RunWith(log, options, processStart, summary);
  TellRun(SummaryLine(summary, MsSince(processStart) / 1000.0, log));
  return code;
}

int RunWith(const RunLog& log, const platform::RunOptions& options,
            std::chrono::steady_clock::time_point processStart, RunSummary& summary) {
  (void)log;
  const AutoplayChoice& autoplay = GetAutoplayChoice();
  if (autoplay.validateContent) return RunValidateContent(options);
  if (options.headless && autoplay.stages > 0)
    return UnlessProgressWasLost(RunAutoplayHeadless(options, processStart, &summary));
  if (options.headless) return UnlessProgressWasLost(RunHeadless(options, processStart, summary));
#ifdef VELMORA_HAS_DESKTOP
  // Content with faults is refused before the window opens.
  if (const std::string broken = BrokenContentFor(options); !broken.empty()) {
    std::fprintf(stderr, "velmora: %s\n", broken.c_str());
    return 1;
  }
  platform::desktop::DesktopApp app;
  std::string error;
  // A screenshot at a moment of the game is taken by ScreenshotAtMoment,
  // not by the window after a number of frames.
  platform::RunOptions windowOptions = options;
  const std::string momentShot = GetScreenshotMomentChoice().moment.empty() ? "" : options.screenshotPath;
  if (!momentShot.empty()) windowOptions.screenshotPath.clear();
  if (!app.Open(windowOptions, &error)) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return 1;
  }
  int code = 0;
  {
    engine::Engine engine(EngineConfigFor(options, nullptr));
    app.Attach(engine);
    AppServices services(engine, false);
    engine.scenes().LoadSceneNow(RegisterScenes(engine, false));
    std::unique_ptr<WindowAutoplay> bot;
    if (autoplay.stages > 0) bot = std::make_unique<WindowAutoplay>(engine, autoplay);
    std::unique_ptr<ScreenshotAtMoment> shot;
    if (!momentShot.empty()) shot = std::make_unique<ScreenshotAtMoment>(engine, momentShot);
    platform::FrameStats stats;
    code = app.Run(engine, options.bench ? &stats : nullptr, processStart, &error);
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
    if (options.bench) TellRun(stats.BenchLine(platform::ResidentMegabytes()));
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
