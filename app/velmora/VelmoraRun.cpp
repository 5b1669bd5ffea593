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
#ifdef VELMORA_HAS_DESKTOP
#include "platform/desktop/DesktopApp.h"
#endif

namespace velmora_app {
namespace {

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void PrintOut(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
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
  if (options.bench) std::printf("%s\n", stats.BenchLine(platform::ResidentMegabytes()).c_str());
  return 0;
}

}  // namespace

// The run itself, between the start line and the closing one.
int RunWith(const RunLog& log, const platform::RunOptions& options,
            std::chrono::steady_clock::time_point processStart, RunSummary& summary);

int Run(const platform::RunOptions& options, std::chrono::steady_clock::time_point processStart) {
  RunLog log(options);
  PrintOut(log.StartLine(options.seed.value_or(engine::EngineConfig{}.seed)));
  RunSummary summary;
  const int code = RunWith(log, options, processStart, summary);
  PrintOut(SummaryLine(summary, MsSince(processStart) / 1000.0, log));
  return code;
}

int RunWith(const RunLog& log, const platform::RunOptions& options,
            std::chrono::steady_clock::time_point processStart, RunSummary& summary) {
  (void)log;
  const AutoplayChoice& autoplay = GetAutoplayChoice();
  if (autoplay.validateContent) return RunValidateContent(options);
  if (options.headless && autoplay.stages > 0) return RunAutoplayHeadless(options, processStart, &summary);
  if (options.headless) return RunHeadless(options, processStart, summary);
#ifdef VELMORA_HAS_DESKTOP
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
    if (options.bench) std::printf("%s\n", stats.BenchLine(platform::ResidentMegabytes()).c_str());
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
