#pragma once
// The scenes velmora registers and the one it starts with: the game, or the
// demo scene with "--demo".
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

/// Whether the run starts with the game scene (so the SDK starts up first).
[[nodiscard]] inline bool StartsTheGame(const SceneChoice& choice) { return !choice.demo; }

/// What is wrong with the content the game scene would be built from, one
/// fault a line ("FILE:LINE:COLUMN: what"), after a line that names the
/// content directory; empty when it is whole or the demo scene was chosen.
/// A run refuses to start on it.
[[nodiscard]] std::string BrokenContent(engine::Engine& engine, const SceneChoice& choice);

/// Registers every scene; returns the name of the first scene to load. The
/// SDK's start-up is the run's to call (SdkRun) before that first load.
/// `headless`: no window and no finger (the scene may drive itself).
std::string RegisterScenes(engine::Engine& engine, const SceneChoice& choice, bool headless);

}  // namespace velmora_app
