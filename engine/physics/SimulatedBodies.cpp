// Simulated bodies: the rigid bodies that are not kinematic move under
// Bullet's dynamics, among the solid colliders no simulated body carries,
// and write their poses and velocities back.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

// Builds the dynamics world when the first body needs simulating. It keeps raw pointers to the
// dispatcher, broadphase, solver and config, so those must outlive it.
void PhysicsWorld::Impl::EnsureDynamics() {
  if (dynamics) return;
  dynDispatcher = std::make_unique<btCollisionDispatcher>(&config);
  dynBroadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<btDiscreteDynamicsWorld>(dynDispatcher.get(), dynBroadphase.get(), solver.get(), &config);
}

void PhysicsWorld::Impl::CreateSimulation(BodyEntry& b) {
  EnsureDynamics();
  // DestroySimulation leaves the compound in place, so a body that is simulated again reuses it.
  if (!b.compound) b.compound = std::make_unique<btCompoundShape>(false, 0);
  Pose pose = WorldPose(b.rb->transform());
  btTransform xf(ToBt(pose.rotation), ToBt(pose.position));
  btRigidBody::btRigidBodyConstructionInfo info(std::max(b.rb->mass, 1e-6f), nullptr, b.compound.get());
  info.m_startWorldTransform = xf;
  b.body = std::make_unique<btRigidBody>(info);
  // The body never sleeps, so velocities and forces set before each step always act.
  b.body->setActivationState(DISABLE_DEACTIVATION);
  b.body->setSleepingThresholds(0, 0);
  dynamics->addRigidBody(b.body.get());
  b.written = pose;
  // No positive mass equals -1, so SyncBodyShape sets mass and inertia on the new body even if the
  // compound's children are unchanged.
  b.massSet = -1;
  ++simulatedCount;
}

void PhysicsWorld::Impl::DestroySimulation(BodyEntry& b) {
  if (!b.body) return;
  dynamics->removeRigidBody(b.body.get());
  b.body.reset();
  --simulatedCount;
}

// Obstacles: the solid colliders that no simulated body carries.
void PhysicsWorld::Impl::SyncObstacles() {
  for (auto& e : colliders) {
    if (!e.collider) continue;
    // Colliders of a kinematic or inactive body are not carried, as it has no Bullet body; they
    // can serve as obstacles.
    bool carried = e.body && e.body->slot_ >= 0 && bodies[static_cast<size_t>(e.body->slot_)].body != nullptr;
    bool want = e.inQuery && !e.collider->isTrigger && !carried;
    if (e.inSolid && !want) {
      dynamics->removeCollisionObject(e.solidObject.get());
      e.inSolid = false;
    }
    if (!want) continue;
    if (!e.inSolid) {
      if (!e.solidObject) e.solidObject = std::make_unique<btCollisionObject>();
      e.solidObject->setCollisionShape(e.shape.get());
      e.solidObject->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      e.solidObject->setWorldTransform(e.placed.xf);
      // Obstacles collide with everything except other static objects.
      dynamics->addCollisionObject(e.solidObject.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      e.inSolid = true;
      e.solidDirty = false;
    } else if (e.solidDirty) {
      e.solidObject->setWorldTransform(e.placed.xf);
      // Bullet must be told of the move, or its broadphase would go on using the old bounds.
      dynamics->updateSingleAabb(e.solidObject.get());
      e.solidDirty = false;
    }
  }
}

// The body's compound holds its solid, convex colliders, placed relative to
// the body's origin.
void PhysicsWorld::Impl::SyncBodyShape(BodyEntry& b, const btTransform& bodyXf) {
  b.wanted.clear();
  btTransform inv = bodyXf.inverse();
  for (auto& e : colliders) {
    if (!e.collider || e.body != b.rb || !e.inQuery || e.collider->isTrigger) continue;
    if (e.placed.kind == ShapeKind::Mesh) {
      if (!e.meshWarned)
        Log::Warning("MeshCollider on '" + e.collider->gameObject().name() +
                     "' is ignored by its simulated Rigidbody (meshes are for static scenery)");
      e.meshWarned = true;
      continue;
    }
    // The collider's index identifies the child from step to step, and the inverse body transform
    // makes its pose relative to the body.
    b.wanted.push_back({static_cast<int>(&e - colliders.data()), inv * e.placed.xf, e.shape.get()});
  }
  // Rebuilding is skipped only if the children match in order, shape and exact local pose, none is
  // flagged as changed, and the mass is the one last set.
  bool same = b.wanted.size() == b.children.size();
  for (size_t i = 0; same && i < b.wanted.size(); ++i) {
    const auto& w = b.wanted[i];
    const auto& c = b.children[i];
    same =
        w.slot == c.slot && w.shape == c.shape && w.local == c.local && !colliders[static_cast<size_t>(w.slot)].changed;
  }
  if (same && b.massSet == b.rb->mass) return;
  while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  for (auto& w : b.wanted) b.compound->addChildShape(w.local, const_cast<btCollisionShape*>(w.shape));
  b.compound->recalculateLocalAabb();
  // The swap makes children describe the compound as just built, and leaves the old list's storage
  // for the next call.
  std::swap(b.children, b.wanted);
  float mass = std::max(b.rb->mass, 1e-6f);
  btVector3 inertia(0, 0, 0);
  // Without children the inertia stays zero, which Bullet takes as no turning under torque.
  if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
  b.body->setMassProps(mass, inertia);
  // Refreshes the world-space inertia now, because StepBodies may apply a torque impulse before
  // Bullet steps.
  b.body->updateInertiaTensor();
  b.massSet = b.rb->mass;
}

void PhysicsWorld::Impl::StepBodies(float dt) {
  // Bodies are created and destroyed before SyncObstacles, which checks for a Bullet body to
  // decide which colliders are carried.
  for (auto& b : bodies) {
    if (!b.rb) continue;
    bool simulate = !b.rb->isKinematic && b.rb->gameObject().activeInHierarchy();
    if (simulate && !b.body) CreateSimulation(b);
    if (!simulate && b.body) DestroySimulation(b);
  }
  // A count above zero also guarantees that the dynamics world exists for the code below.
  if (simulatedCount == 0) return;
  SyncObstacles();
  for (auto& b : bodies) {
    if (!b.rb || !b.body) continue;
    Rigidbody& rb = *b.rb;
    Pose now = WorldPose(rb.transform());
    btTransform xf = b.body->getWorldTransform();
    // The comparison is exact because written was read back from the Transform after the last
    // step, so a difference means something else moved it.
    if (!(now.position == b.written.position && now.rotation == b.written.rotation)) {
      // Moved by hand since the last step: teleport, keeping the velocity.
      xf = btTransform(ToBt(now.rotation), ToBt(now.position));
      b.body->setWorldTransform(xf);
      b.body->setInterpolationWorldTransform(xf);
    }
    SyncBodyShape(b, xf);
    // Follows SyncBodyShape because Bullet turns this acceleration into a force using the body's
    // current mass.
    b.body->setGravity(rb.useGravity ? ToBt(world.gravity_) : btVector3(0, 0, 0));
    auto damping = [dt](float drag) {
      // Bullet multiplies velocity by (1 - damping)^dt, so the wanted loss per step is converted
      // to that form. Drag 0.5 at dt 0.02 should keep 0.99; 0.99^50 is about 0.605, giving a
      // damping of 0.395. Drag that would remove everything gives 1.
      float keep = std::max(0.0f, 1.0f - std::max(0.0f, drag) * dt);
      return keep <= 0 ? 1.0f : 1.0f - std::pow(keep, 1.0f / dt);
    };
    b.body->setDamping(damping(rb.drag), damping(rb.angularDrag));
    b.body->setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
    // Velocity changes count in full, while accelerations are scaled by the step's length.
    Vector3 v = rb.velocity + rb.pendingDeltaV_ + rb.pendingAcceleration_ * dt;
    Vector3 w =
        rb.freezeRotation ? Vector3(0) : rb.angularVelocity + rb.pendingDeltaW_ + rb.pendingAngularAcceleration_ * dt;
    b.body->setLinearVelocity(ToBt(v));
    b.body->setAngularVelocity(ToBt(w));
    // Torques go in after setAngularVelocity, which would overwrite the spin added by the impulse.
    if (!rb.freezeRotation) {
      b.body->applyTorque(ToBt(rb.pendingTorque_));
      b.body->applyTorqueImpulse(ToBt(rb.pendingTorqueImpulse_));
    }
    rb.pendingDeltaV_ = rb.pendingAcceleration_ = rb.pendingDeltaW_ = rb.pendingAngularAcceleration_ = Vector3(0);
    rb.pendingTorque_ = rb.pendingTorqueImpulse_ = Vector3(0);
  }
  // Zero substeps makes Bullet advance once by exactly dt, with no fixed-step accumulation or
  // interpolation.
  dynamics->stepSimulation(dt, 0);
  for (auto& b : bodies) {
    if (!b.rb || !b.body) continue;
    Rigidbody& rb = *b.rb;
    const btTransform& xf = b.body->getWorldTransform();
    Transform& t = rb.transform();
    t.set_position(ToVec(xf.getOrigin()));
    if (!rb.freezeRotation) t.set_rotation(ToQuat(xf.getRotation()));
    rb.velocity = ToVec(b.body->getLinearVelocity());
    rb.angularVelocity = ToVec(b.body->getAngularVelocity());
    // Stores the pose as the Transform reports it, so rounding through parent transforms is not
    // mistaken for a move by hand.
    b.written = WorldPose(t);
  }
}

}  // namespace engine
