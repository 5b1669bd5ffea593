// velmora: the game in a window, or a headless run (--headless) that prints
// what happens. Exit codes: 0 done, 1 the run failed, 2 bad arguments.
#include <chrono>
#include <cstdio>
#include <exception>

#include "AppServices.h"
#include "BenchReport.h"
#include "Autoplay.h"
#include "Scenes.h"
#include "RunLog.h"
#include "ScreenshotMoment.h"
#include "VelmoraRun.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/RunOptions.h"

int main(int argc, char** argv) {
  const auto processStart = std::chrono::steady_clock::now();
  platform::RunOptions run;
  platform::CommandLine cli("velmora",
                            "Velmora, the ear doctor. Opens a portrait window; --headless runs without one.");
  platform::AddRunOptions(cli, run);
  bool version = false;
  cli.AddFlag("--version", "print the version and exit", &version);
  velmora_app::SceneChoice scenes;
  cli.AddFlag("--demo", "show the demo scene instead of the game", &scenes.demo);
  cli.AddString("--remote-config", "URL", "fetch remote configuration from URL (the game waits for it at start)",
                &scenes.remoteConfigUrl);
  velmora_app::AppServiceOptions services;
  velmora_app::AddAppServiceOptions(cli, services);
  velmora_app::AutoplayChoice autoplay;
  velmora_app::AddAutoplayOptions(cli, autoplay);
  velmora_app::BenchChoice bench;
  velmora_app::AddBenchOptions(cli, bench);
  velmora_app::ScreenshotMomentChoice shotMoment;
  velmora_app::AddScreenshotMomentOptions(cli, shotMoment, run);
  const platform::ParseResult parsed = cli.Parse(argc, argv);
  if (parsed.outcome == platform::ParseResult::Outcome::Help) {
    std::fputs(parsed.message.c_str(), stdout);
    return 0;
  }
  if (!parsed.shouldRun()) {
    std::fprintf(stderr, "%s\n", parsed.message.c_str());
    return parsed.exitCode();
  }
  if (version) {
    std::printf("velmora %s\n", velmora_app::VelmoraVersion());
    return 0;
  }
  if (!bench.jsonPath.empty()) run.bench = true;
  velmora_app::SetBenchChoice(bench);
  velmora_app::SetSceneChoice(scenes);
  services.remoteConfigUrl = scenes.remoteConfigUrl;
  velmora_app::SetAppServiceOptions(services);
  velmora_app::SetAutoplayChoice(autoplay);
  velmora_app::SetScreenshotMomentChoice(shotMoment);
  try {
    return velmora_app::Run(run, processStart);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velmora: the run failed: %s\n", e.what());
    return 1;
  }
}
