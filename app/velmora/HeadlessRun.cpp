#include "HeadlessRun.h"

#include "Scenes.h"
#include "game/core/TSVReaderUtils.h"

namespace velmora_app {

engine::EngineConfig EngineConfigFor(const platform::RunOptions& options, engine::Clock* manualClock) {
  engine::EngineConfig config;
  config.clock = manualClock;
  config.advanceManualClock = manualClock != nullptr;
  if (options.seed) config.seed = *options.seed;
  config.dataDir = options.dataDir.empty() ? platform::DefaultDataDir() : options.dataDir;
  if (!options.contentDir.empty()) config.assetsDir = options.contentDir;
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  config.flavour = engine::kBuiltFlavour;  // what this executable was built as
  return config;
}

namespace {

bool RefuseBrokenContent(engine::Engine& engine) {
  if (std::string broken = BrokenContent(engine); !broken.empty()) throw Velmora::ContentError(broken);
  return true;
}

}  // namespace

HeadlessRun::HeadlessRun(const platform::RunOptions& options)
    : engine_(EngineConfigFor(options, &clock_)),
      contentWhole_(RefuseBrokenContent(engine_)),
      services_(engine_, /*headless=*/true) {
  engine_.scenes().LoadSceneNow(RegisterScenes(engine_, /*headless=*/true));
}

// The engine shuts down while the services are still plugged in; they go
// (members, in reverse) before the engine and its clock.
HeadlessRun::~HeadlessRun() { engine_.Shutdown(); }

}  // namespace velmora_app
