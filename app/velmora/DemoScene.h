#pragma once
// The demo scene velmora shows until the game scene exists: a small clinic
// corner that uses every kind of thing the front-end draws and plays —
// lit meshes with shared materials, a dark ear canal with a travelling
// light, fog, a dashed aiming line, particles, animator motion, UI images
// with fills, text, a button that reacts, a fading group, a trigger, a
// routine and sounds. It logs what happens as "demo: ..." lines.
#include <string>

namespace engine {
class Engine;
}

namespace velmora_app {

inline constexpr const char* kDemoSceneName = "Demo";

struct DemoOptions {
  /// The demo taps its own button now and then (headless runs, which have
  /// no finger), through the real input path.
  bool selfTap = false;
};

void RegisterDemoScene(engine::Engine& engine, DemoOptions options);

}  // namespace velmora_app
