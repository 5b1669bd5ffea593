/*
 * Turns one run's options into an engine configuration and builds engines from it, either for a
 * whole headless run or for a short check of the content. The check runs on a manual clock and a
 * temporary data directory, and the engine is shut down before that directory is deleted. A
 * headless run relies on member order: clock, engine, content check, services, SDK, and only then
 * the scenes. Faulty content ends construction with an exception.
 */
#include "HeadlessRun.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "RunConfig.h"
#include "RunLog.h"
#include "Scenes.h"
#include "engine/app/Application.h"
#include "engine/resources/Resources.h"
#include "game/core/TSVReaderUtils.h"

namespace velmora_app {

engine::ApplicationIdentity VelmoraIdentity() {
  engine::ApplicationIdentity identity;
  identity.identifier = VELMORA_APP_IDENTIFIER;
  identity.productName = VELMORA_APP_NAME;
  identity.companyName = VELMORA_APP_NAME;
  identity.version = VelmoraVersion();
  return identity;
}

std::string ShippedContentDir() { return VELMORA_ASSETS_DIR; }

std::string ContentDirOf(const platform::RunOptions& options) {
  return options.contentDir.empty() ? ShippedContentDir() : options.contentDir;
}

engine::EngineConfig EngineConfigFor(const platform::RunOptions& options, engine::Clock* manualClock) {
  engine::EngineConfig config;
  config.clock = manualClock;
  // The engine may only advance a clock that was handed in; with a null clock this stays false.
  config.advanceManualClock = manualClock != nullptr;
  // Without a seed option the engine configuration keeps its own default.
  if (options.seed) config.seed = *options.seed;
  config.dataDir = options.dataDir.empty() ? platform::DefaultDataDir() : options.dataDir;
  config.assetsDir = ContentDirOf(options);
  config.identity = VelmoraIdentity();
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  config.flavour = engine::kBuiltFlavour;  // what this executable was built as
  return config;
}

void SetUpAsVelmora(engine::Engine& engine, const platform::RunOptions& options) {
  engine.resources().set_assetsDir(ContentDirOf(options));
  engine::Application& app = engine.application();
  const engine::ApplicationIdentity identity = VelmoraIdentity();
  app.identifier = identity.identifier;
  app.productName = identity.productName;
  app.companyName = identity.companyName;
  app.version = identity.version;
}

void WithScratchEngine(const platform::RunOptions& options, const std::function<void(engine::Engine&)>& use) {
  std::error_code ec;
  std::string scratch = (std::filesystem::temp_directory_path(ec) / "velmora-check-XXXXXX").string();
  // mkdtemp replaces the six X's inside the string itself, so from here on scratch holds the real
  // directory name.
  if (mkdtemp(scratch.data()) == nullptr) throw std::runtime_error("cannot make a scratch directory " + scratch);
  {
    engine::ManualClock clock;
    platform::RunOptions checkOptions = options;
    checkOptions.dataDir = scratch;
    engine::Engine engine(EngineConfigFor(checkOptions, &clock));
    use(engine);
    // Shut down while the clock still exists; leaving this block then destroys the engine before
    // its data directory is removed.
    engine.Shutdown();
  }
  std::filesystem::remove_all(scratch, ec);
}

std::string BrokenContentFor(const RunConfig& config) {
  std::string broken;
  WithScratchEngine(config.run, [&](engine::Engine& engine) { broken = BrokenContent(engine, config.scenes); });
  return broken;
}

namespace {

bool RefuseBrokenContent(engine::Engine& engine, const SceneChoice& scenes) {
  // Throwing from the initializer list means the services and the SDK are never constructed and
  // the HeadlessRun destructor does not run; only the engine and clock already built are
  // destroyed.
  if (std::string broken = BrokenContent(engine, scenes); !broken.empty()) throw Velmora::ContentError(broken);
  return true;
}

}  // namespace

HeadlessRun::HeadlessRun(const RunConfig& config)
    : engine_(EngineConfigFor(config.run, &clock_)),
      contentWhole_(RefuseBrokenContent(engine_, config.scenes)),
      services_(engine_, config, /*headless=*/true),
      sdk_(StartsTheGame(config.scenes)) {
  // Runs last because the scene loads at once and by now the services and the SDK's start-up are
  // in place.
  engine_.scenes().LoadSceneNow(RegisterScenes(engine_, config.scenes, /*headless=*/true));
}

// The engine shuts down while the SDK runs and the services are plugged in;
// then the SDK's run ends and the services go (members, in reverse), before
// the engine and its clock.
HeadlessRun::~HeadlessRun() { engine_.Shutdown(); }

}  // namespace velmora_app
