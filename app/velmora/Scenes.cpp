#include "Scenes.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "game/scene/ContentCheck.h"
#include "game/scene/GameScene.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/core/RuntimeInitializer.h"
#ifdef VELMORA_HAS_DESKTOP
#include "platform/desktop/services/AnalyticsDesktopServices.h"
#endif

namespace velmora_app {

namespace {
SceneChoice& Choice() {
  static SceneChoice choice;
  return choice;
}

// Remote configuration is used whenever its service has somewhere to fetch
// from: the command line's URL or the desktop device settings' one.
bool RemoteConfigHasUrl(engine::Engine& engine) {
  if (!Choice().remoteConfigUrl.empty()) return true;
#ifdef VELMORA_HAS_DESKTOP
  return !Tidekit::Desktop::LoadDesktopAnalyticsOptions(engine).remoteConfigUrl.empty();
#else
  (void)engine;
  return false;
#endif
}
}  // namespace

std::string BrokenContent(engine::Engine& engine) {
  if (Choice().demo) return {};
  const std::vector<std::string> problems = Velmora::ContentCheck::Problems();
  if (problems.empty()) return {};
  std::string text = "the content in " + engine.resources().assetsDir() + " cannot be used (" +
                     std::to_string(problems.size()) + (problems.size() == 1 ? " fault" : " faults") + "):";
  for (const std::string& p : problems) text += "\n" + p;
  return text;
}

void SetSceneChoice(SceneChoice choice) { Choice() = std::move(choice); }

std::string RegisterScenes(engine::Engine& engine, bool headless) {
  RegisterDemoScene(engine, DemoOptions{headless});
  if (Choice().demo) return kDemoSceneName;
  Tidekit::RuntimeInitializer::InitializeBeforeSceneLoad();
  // The SDK's managers go before the process's own statics they use.
  static const bool releaseAtExit = std::atexit([] { Tidekit::ProcessStatics::ResetAll(); }) == 0;
  (void)releaseAtExit;
  Velmora::GameScene::Options().useRemoteConfig = RemoteConfigHasUrl(engine);
  Velmora::GameScene::Register(engine);
  return Velmora::GameScene::SceneName;
}

}  // namespace velmora_app
