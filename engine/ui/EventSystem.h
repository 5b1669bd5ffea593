#pragma once
// Sends pointer taps to UI buttons through a hit test of the UI tree.
// (Skeleton: the UI model fills this in.)
namespace engine {

class Engine;

class EventSystem {
 public:
  explicit EventSystem(Engine& engine) : engine_(engine) {}
  /// Called once per frame after input.
  void Process() {}

 private:
  Engine& engine_;
};

}  // namespace engine
