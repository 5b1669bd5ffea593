/*
 * Decides which scene a run opens with and whether its content is fit for it. Both the content
 * check and the registration ask StartsTheGame, so a demo run skips the game's content check and
 * does not register the game scene.
 */
#include "Scenes.h"

#include <string>
#include <vector>

#include "DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "game/scene/ContentCheck.h"
#include "game/scene/GameScene.h"
#ifdef VELMORA_HAS_DESKTOP
#include "platform/desktop/services/AnalyticsDesktopServices.h"
#endif

namespace velmora_app {

namespace {
// Remote configuration is used whenever its service has somewhere to fetch
// from: the command line's URL or the desktop device settings' one.
bool RemoteConfigHasUrl(engine::Engine& engine, const SceneChoice& choice) {
  // A URL from the command line settles it without loading the desktop settings.
  if (!choice.remoteConfigUrl.empty()) return true;
#ifdef VELMORA_HAS_DESKTOP
  return !Tidekit::Desktop::LoadDesktopAnalyticsOptions(engine).remoteConfigUrl.empty();
#else
  (void)engine;
  return false;
#endif
}
}  // namespace

std::string BrokenContent(engine::Engine& engine, const SceneChoice& choice) {
  if (!StartsTheGame(choice)) return {};
  const std::vector<std::string> problems = Velmora::ContentCheck::Problems();
  if (problems.empty()) return {};
  // Builds a heading with the directory and the count, such as "(1 fault):" or "(3 faults):", then
  // one line for each problem.
  std::string text = "the content in " + engine.resources().assetsDir() + " cannot be used (" +
                     std::to_string(problems.size()) + (problems.size() == 1 ? " fault" : " faults") + "):";
  for (const std::string& p : problems) text += "\n" + p;
  return text;
}

std::string RegisterScenes(engine::Engine& engine, const SceneChoice& choice, bool headless) {
  // Registered for game runs as well, although only the returned name is loaded first.
  RegisterDemoScene(engine, DemoOptions{headless});
  if (!StartsTheGame(choice)) return kDemoSceneName;
  Velmora::GameSceneOptions options;
  options.useRemoteConfig = RemoteConfigHasUrl(engine, choice);
  Velmora::GameScene::Register(engine, options);
  return Velmora::GameScene::SceneName;
}

}  // namespace velmora_app
