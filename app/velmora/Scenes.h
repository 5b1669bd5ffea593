#pragma once
// The scenes velmora registers and the one it starts with. Until the game
// scene exists this is the demo scene; the game replaces RegisterScenes.
#include <string>

namespace engine {
class Engine;
}

namespace velmora_app {

/// Registers every scene; returns the name of the first one to load.
/// `headless`: no window and no finger (the scene may drive itself).
std::string RegisterScenes(engine::Engine& engine, bool headless);

}  // namespace velmora_app
