#pragma once
// One run of velmora: makes the engine (system clock in a window, a manual
// clock advanced 1/60 s per frame headless), plugs in the services, starts
// the SDK, registers the scenes, opens the desktop front-end unless
// headless, runs the frames, prints the bench line.
#include <chrono>

namespace velmora_app {

struct RunConfig;

/// Returns the process exit code (0 done, 1 failed).
int Run(const RunConfig& config, std::chrono::steady_clock::time_point processStart);

}  // namespace velmora_app
