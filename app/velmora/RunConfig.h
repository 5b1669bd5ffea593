#pragma once
// RunConfig: everything the command line chose for one run of velmora, as
// one value. main() parses it and hands it to the run, which passes it (or
// the part a piece needs) down; no option is kept anywhere else.
//
//   velmora_app::RunConfig config;
//   const platform::ParseResult parsed = velmora_app::ParseRunConfig({argv + 1, argv + argc}, config);
//   if (parsed.shouldRun()) return velmora_app::Run(config, processStart);
#include <string>
#include <vector>

#include "AppServices.h"
#include "Autoplay.h"
#include "BenchReport.h"
#include "Scenes.h"
#include "ScreenshotMoment.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/RunOptions.h"

namespace velmora_app {

struct RunConfig {
  /// Window or headless, frames, seed, data and content directories,
  /// screenshot, bench line, screen size, log.
  platform::RunOptions run;
  /// "--demo" and "--remote-config URL".
  SceneChoice scenes;
  /// The --device-* facts, "--suspend-at" and "--resume-after".
  AppServiceOptions services;
  /// "--autoplay N", the bot's options and "--validate-content".
  AutoplayChoice autoplay;
  /// "--bench-json FILE".
  BenchChoice bench;
  /// "--screenshot-at MOMENT".
  ScreenshotMomentChoice shotMoment;
  /// "--version": print the version and exit.
  bool printVersion = false;
};

/// The one-line summary at the top of velmora's help text.
inline constexpr const char* kVelmoraSummary =
    "Velmora, the ear doctor. Opens a portrait window; --headless runs without one.";

/// Registers every option of velmora on `cli`, each writing into `config`
/// (which must outlive the parse).
void AddRunConfigOptions(platform::CommandLine& cli, RunConfig& config);
/// What the options imply for one another once all are read: --bench-json
/// asks for the bench figures.
void CompleteRunConfig(RunConfig& config);
/// Parses velmora's arguments (those after the program's name) into `config`.
/// The result tells whether to run, print the help, or stop with exit code 2
/// and the mistake in words.
[[nodiscard]] platform::ParseResult ParseRunConfig(const std::vector<std::string>& args, RunConfig& config);

}  // namespace velmora_app
