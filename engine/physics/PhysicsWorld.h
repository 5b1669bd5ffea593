#pragma once
// PhysicsWorld: the physics of one run, on Bullet. It keeps every collider
// and rigid body of the engine's objects, simulates the non-kinematic bodies
// at each fixed step, works out which trigger pairs overlap, and answers ray
// casts and overlap queries. Engine owns one and calls Step once per fixed
// step, before FixedUpdate. Game code reaches it through Physics (Physics.h).
//
// A step: colliders take their transforms' poses; simulated bodies move and
// write their poses back; each pair's overlap is worked out once; the pairs
// are compared with the last step's; then Enter/Stay/Exit are dispatched
// from that list. Handlers may destroy, deactivate or move objects: each
// message first checks that both colliders still exist, and Enter/Stay also
// that both still take part, and each behaviour is checked before its call.
// The order of everything follows the order in which colliders were made, so
// the same input gives the same messages.
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Engine;
class Collider;
class Rigidbody;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// One fixed step: simulate, then send trigger enter/stay/exit.
  void Step(float fixedDt);

  /// Brings every collider to its transform's pose now.
  void SyncTransforms();
  bool autoSyncTransforms = true;
  bool queriesHitTriggers = true;
  [[nodiscard]] Vector3 gravity() const { return gravity_; }
  void set_gravity(const Vector3& g) { gravity_ = g; }

  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask, QueryTriggerInteraction triggers);
  /// Nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                     QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                       QueryTriggerInteraction triggers);
  /// One collider alone, whether or not it takes part.
  bool RaycastCollider(const Collider& collider, const Ray& ray, float maxDistance, RaycastHit& hit);
  [[nodiscard]] Bounds ColliderBounds(const Collider& collider);

  /// Trigger pairs overlapping after the last step.
  [[nodiscard]] size_t overlappingPairCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  /// The collider stops taking part (switched off or deactivated): its pairs
  /// end without Exit.
  void Withdraw(Collider& c);
  /// The collider is about to be destroyed: Exit for each of its pairs.
  void EndPairsOnDestroy(Collider& c);

  Engine& engine_;
  Vector3 gravity_{0, -9.81f, 0};
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
