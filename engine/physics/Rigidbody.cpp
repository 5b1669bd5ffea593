/*
 * Ties each body to the current engine's physics world, if there is one, and gathers forces and
 * torques into pending sums that the world's next step consumes and clears.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::Rigidbody() {
  if (Engine* engine = Engine::CurrentOrNull()) {
    world_ = &engine->physics();
    world_->Register(*this);
  }
}

Rigidbody::~Rigidbody() {
  if (world_) world_->Unregister(*this);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic) return;
  // Zero or negative mass divides as 1e-6, the floor the simulated body also gets.
  float m = mass > 0 ? mass : 1e-6f;
  switch (mode) {
    case ForceMode::Force: pendingAcceleration_ += force / m; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: pendingDeltaV_ += force / m; break;
    case ForceMode::VelocityChange: pendingDeltaV_ += force; break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    // Torque stays undivided here because the inertia belongs to the Bullet body.
    case ForceMode::Force: pendingTorque_ += torque; break;
    case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
    case ForceMode::Impulse: pendingTorqueImpulse_ += torque; break;
    case ForceMode::VelocityChange: pendingDeltaW_ += torque; break;
  }
}

}  // namespace engine
