#include "Scenes.h"

#include "DemoScene.h"
#include "engine/core/Engine.h"

namespace velmora_app {

std::string RegisterScenes(engine::Engine& engine, bool headless) {
  RegisterDemoScene(engine, DemoOptions{headless});
  return kDemoSceneName;
}

}  // namespace velmora_app
