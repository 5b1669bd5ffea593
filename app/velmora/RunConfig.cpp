/*
 * Gathers the options of each part of the program on one command line, with every option writing
 * straight into the RunConfig passed in. Parsing comes first, and settings that follow from others
 * are filled in afterwards.
 */
#include "RunConfig.h"

namespace velmora_app {

// The order here is the order of the help text.
void AddRunConfigOptions(platform::CommandLine& cli, RunConfig& config) {
  platform::AddRunOptions(cli, config.run);
  cli.AddFlag("--version", "print the version and exit", &config.printVersion);
  cli.AddFlag("--demo", "show the demo scene instead of the game", &config.scenes.demo);
  cli.AddString("--remote-config", "URL", "fetch remote configuration from URL (the game waits for it at start)",
                &config.scenes.remoteConfigUrl);
  AddAppServiceOptions(cli, config.services);
  AddAutoplayOptions(cli, config.autoplay);
  AddBenchOptions(cli, config.bench);
  // Also takes the run options, since its check compares the moment with the screenshot path and
  // frame count.
  AddScreenshotMomentOptions(cli, config.shotMoment, config.run);
}

void CompleteRunConfig(RunConfig& config) {
  if (!config.bench.jsonPath.empty()) config.run.bench = true;
}

platform::ParseResult ParseRunConfig(const std::vector<std::string>& args, RunConfig& config) {
  platform::CommandLine cli("velmora", kVelmoraSummary);
  AddRunConfigOptions(cli, config);
  platform::ParseResult parsed = cli.Parse(args);
  // When the parse ends in help or a mistake, the implied settings are not filled in.
  if (parsed.shouldRun()) CompleteRunConfig(config);
  return parsed;
}

}  // namespace velmora_app
