#pragma once
// The scenes velmora registers and the one it starts with. Until the game
// scene exists this is the demo scene; the game is the default, "--demo"
// keeps the demo.
#include <string>

namespace engine {
class Engine;
}

namespace velmora_app {

/// What the command line chose about the first scene.
struct SceneChoice {
  /// Start the demo scene instead of the game ("--demo").
  bool demo = false;
  /// "--remote-config URL": where remote configuration is fetched from.
  std::string remoteConfigUrl;
};
void SetSceneChoice(SceneChoice choice);

/// What is wrong with the content the game scene would be built from, one
/// fault a line ("FILE:LINE:COLUMN: what"), after a line that names the
/// content directory; empty when it is whole or the demo scene was chosen.
/// A run refuses to start on it.
[[nodiscard]] std::string BrokenContent(engine::Engine& engine);

/// Registers every scene and runs the SDK's start-up before the game's first
/// load; returns the name of the first scene to load.
/// `headless`: no window and no finger (the scene may drive itself).
std::string RegisterScenes(engine::Engine& engine, bool headless);

}  // namespace velmora_app
