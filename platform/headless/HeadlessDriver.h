#pragma once
// HeadlessDriver: runs an engine with no window. Every frame is a fixed
// 1/60 s of game time, real time and wall-clock time (the engine advances
// its manual clock), run as fast as the machine goes, so a run replays
// exactly for a given seed.
#include "platform/headless/FrameStats.h"

namespace engine {
class Engine;
}

namespace platform {

inline constexpr double kFixedFrameSeconds = 1.0 / 60.0;
/// In benchmark runs the active scene is reloaded this often (frames).
inline constexpr int kBenchReloadEvery = 120;

class HeadlessDriver {
 public:
  explicit HeadlessDriver(engine::Engine& engine) : engine_(engine) {}

  /// Runs `frames` frames, fewer when the application asks to quit. With
  /// `stats`, times every frame and reloads the scene now and then to time
  /// that too. Returns the frames run.
  int Run(int frames, FrameStats* stats);

 private:
  engine::Engine& engine_;
};

/// Reloads the active scene at once (between frames) and returns the
/// milliseconds it took.
double TimedSceneReload(engine::Engine& engine);

}  // namespace platform
