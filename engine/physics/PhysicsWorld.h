#pragma once
// The physics of a run: colliders, rigid bodies, trigger messages, ray casts.
// (Skeleton: the Bullet-based implementation fills this in.)
namespace engine {

class Engine;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
  /// One fixed step: simulate, then send trigger enter/stay/exit.
  void Step(float fixedDt) {}

 private:
  Engine& engine_;
};

}  // namespace engine
