// velmora: the game in a window, or a headless run (--headless) that prints
// what happens. Exit codes: 0 done, 1 the run failed, 2 bad arguments.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "RunConfig.h"
#include "RunLog.h"
#include "VelmoraRun.h"

int main(int argc, char** argv) {
  const auto processStart = std::chrono::steady_clock::now();
  velmora_app::RunConfig config;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const platform::ParseResult parsed = velmora_app::ParseRunConfig(args, config);
  if (parsed.outcome == platform::ParseResult::Outcome::Help) {
    std::fputs(parsed.message.c_str(), stdout);
    return 0;
  }
  if (!parsed.shouldRun()) {
    std::fprintf(stderr, "%s\n", parsed.message.c_str());
    return parsed.exitCode();
  }
  if (config.printVersion) {
    std::printf("velmora %s\n", velmora_app::VelmoraVersion());
    return 0;
  }
  try {
    return velmora_app::Run(config, processStart);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velmora: the run failed: %s\n", e.what());
    return 1;
  }
}
