#pragma once
// Runs every live tween and sequence once per frame, after routines.
// (Skeleton: the tween library fills this in.)
namespace engine {

class Engine;

class TweenManager {
 public:
  explicit TweenManager(Engine& engine) : engine_(engine) {}
  /// One frame: scaled tweens advance by `dt`, real-time ones by `unscaledDt`.
  void Update(float dt, float unscaledDt) {}
  /// Kills everything (end of the run).
  void Clear() {}

 private:
  Engine& engine_;
};

}  // namespace engine
