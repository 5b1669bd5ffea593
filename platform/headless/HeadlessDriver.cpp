/*
 * Steps the engine by a fixed frame length until the frame count is reached or the application
 * asks to quit, optionally timing frames and scene reloads.
 */
#include "platform/headless/HeadlessDriver.h"

#include <chrono>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"

namespace platform {
namespace {

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int HeadlessDriver::Run(int frames, FrameStats* stats) {
  int run = 0;
  while (run < frames && !engine_.application().quitRequested()) {
    auto start = std::chrono::steady_clock::now();
    engine_.Step(kFixedFrameSeconds);
    // The whole step counts as update time; the 0 keeps the render list as long as the update
    // list.
    if (stats) stats->AddFrame(MsSince(start), 0.0);
    ++run;
    // No reload follows the last frame: 300 frames reload after 120 and 240, but 240 frames only
    // after 120.
    if (stats && run % kBenchReloadEvery == 0 && run < frames) stats->AddReload(TimedSceneReload(engine_));
  }
  return run;
}

double TimedSceneReload(engine::Engine& engine) {
  auto start = std::chrono::steady_clock::now();
  std::string name = engine.scenes().GetActiveScene().name();
  if (engine.scenes().Has(name)) engine.scenes().LoadSceneNow(name);
  return MsSince(start);
}

}  // namespace platform
