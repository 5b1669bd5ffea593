#pragma once
// Rigidbody: makes its object (and the colliders below it that have no body
// of their own) one body. A non-kinematic body falls under gravity, is
// pushed by forces and by the solid colliders it meets, and writes its pose
// back to the Transform after each physics step. A kinematic body moves only
// where its Transform is put. Moving the Transform of a simulated body by
// hand teleports the body there, keeping its velocity.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode {
  Force,           ///< newtons, applied over the next step (uses mass)
  Acceleration,    ///< metres per second squared, over the next step
  Impulse,         ///< newton-seconds, at once (uses mass)
  VelocityChange,  ///< metres per second, at once
};

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1.0f;
  float drag = 0.0f;          ///< linear: velocity loses drag × dt of itself per step
  float angularDrag = 0.05f;  ///< the same for the spin
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  /// World velocity in units per second; read and written by each step.
  Vector3 velocity{0};
  /// World spin in radians per second; read and written by each step.
  Vector3 angularVelocity{0};

  /// Takes effect on the next physics step. Ignored while kinematic.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
  // What AddForce / AddTorque owe the next step.
  Vector3 pendingDeltaV_{0};
  Vector3 pendingAcceleration_{0};
  Vector3 pendingDeltaW_{0};
  Vector3 pendingAngularAcceleration_{0};
  Vector3 pendingTorque_{0};
  Vector3 pendingTorqueImpulse_{0};
};

}  // namespace engine
