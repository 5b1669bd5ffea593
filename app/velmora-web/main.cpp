// velmora in the browser: the page's query string chooses the run
// (PageQuery), the data directory is loaded from IndexedDB, then the game
// starts on the page's canvas with the browser's services. Standard output
// is the browser's console: the start line, the stage lines of an autoplay
// run, the "bench:" line and the closing summary, as on the desktop.
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "velmora/Autoplay.h"
#include "velmora/HeadlessRun.h"
#include "velmora/RunConfig.h"
#include "velmora/RunLog.h"
#include "velmora/Scenes.h"
#include "velmora/SdkRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameMaster.h"
#include "platform/headless/RunOptions.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/PageQuery.h"
#include "platform/web/WebApp.h"
#include "platform/web/WebServices.h"
#include "platform/web/WebStorage.h"

namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kContentDir = "/assets";

// The run lives as long as the page.
struct WebRun {
  velmora_app::RunConfig config;  // what the page's query chose
  platform::web::PageQuery query;
  std::chrono::steady_clock::time_point start;
  std::unique_ptr<velmora_app::RunLog> log;
  std::unique_ptr<platform::web::WebApp> app;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<platform::web::WebServices> services;
  std::unique_ptr<velmora_app::SdkRun> sdk;  // ends before the services go
  std::unique_ptr<velmora_app::WindowAutoplay> bot;
};

WebRun& Run() {
  static WebRun run;
  return run;
}

void Ended() {
  WebRun& run = Run();
  velmora_app::RunSummary summary;
  if (run.bot) {
    run.bot->Summarize(summary);
    if (run.bot->Failed()) engine::Log::Error("web: the autoplay run failed");
  }
  summary.gameSeconds = run.engine->time().time;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - run.start).count();
  run.log->Tell(velmora_app::SummaryLine(summary, wall, *run.log));
}

void StartGame() {
  WebRun& run = Run();
  const platform::RunOptions& options = run.config.run;
  run.log = std::make_unique<velmora_app::RunLog>(options);
  run.log->Tell(run.log->StartLine(options.seed.value_or(engine::EngineConfig{}.seed)));
  for (const std::string& problem : run.query.problems) engine::Log::Warning("web: " + problem);

  platform::web::WebAppOptions appOptions;
  appOptions.gameWidth = options.screenWidth;
  appOptions.gameHeight = options.screenHeight;
  appOptions.benchFrames = run.query.bench ? run.query.benchFrames() : 0;
  run.app = std::make_unique<platform::web::WebApp>();
  std::string error;
  if (!run.app->Open(appOptions, &error)) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return;
  }
  // The game's screen is the page's canvas, at the device pixel ratio.
  run.config.run.screenWidth = run.app->gameWidth();
  run.config.run.screenHeight = run.app->gameHeight();
  engine::EngineConfig config = velmora_app::EngineConfigFor(options, nullptr);
  config.dpi = run.app->gameDpi();
  run.engine = std::make_unique<engine::Engine>(config);
  run.app->Attach(*run.engine);

  const platform::web::PageFacts facts = platform::web::ReadPageFacts();
  platform::web::WebServiceOptions services;
  services.language = facts.language;
  services.region = facts.region;
  services.timeZone = facts.timeZone;
  if (facts.insetTop > 0 || facts.insetRight > 0 || facts.insetBottom > 0 || facts.insetLeft > 0)
    services.safeArea = run.app->SafeAreaFor(facts.insetTop, facts.insetRight, facts.insetBottom, facts.insetLeft);
  services.remoteConfigUrl = run.config.scenes.remoteConfigUrl;
  run.services = std::make_unique<platform::web::WebServices>(*run.engine, services);
  run.sdk = std::make_unique<velmora_app::SdkRun>(velmora_app::StartsTheGame(run.config.scenes));
  run.engine->scenes().LoadSceneNow(velmora_app::RegisterScenes(*run.engine, run.config.scenes, /*headless=*/false));
  if (run.config.autoplay.stages > 0)
    run.bot = std::make_unique<velmora_app::WindowAutoplay>(*run.engine, run.config.autoplay, *run.log);
  run.app->Run(*run.engine, run.start, Ended);
}

}  // namespace

int main() {
  WebRun& run = Run();
  run.start = std::chrono::steady_clock::now();
  run.query = platform::web::PageQuery::Parse(platform::web::PageSearch());
  if (!run.query.remoteConfigUrl.empty()) {
    // A value that makes no http(s) address leaves the game on its own
    // values, with a warning, as a server that does not answer would.
    const std::string given = run.query.remoteConfigUrl;
    run.query.remoteConfigUrl = platform::web::AbsoluteUrl(given);
    if (run.query.remoteConfigUrl.empty())
      run.query.problems.push_back("remote-config needs an http or https address or a path on this server, not '" +
                                   given + "'; the game plays with its own values");
  }
  run.config.run.dataDir = kDataDir;
  run.config.run.contentDir = kContentDir;
  run.config.run.seed = run.query.seed;
  run.config.run.bench = run.query.bench;
  run.config.autoplay.stages = run.query.autoplay;
  run.config.scenes.remoteConfigUrl = run.query.remoteConfigUrl;

  // Nothing reads the data directory before its saved files are back.
  platform::web::WebStorage::Mount(kDataDir, StartGame);
  return 0;
}
