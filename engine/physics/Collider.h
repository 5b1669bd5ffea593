#pragma once
// Collider: the shape of an object for trigger messages, ray casts and rigid
// bodies. It follows its Transform's world pose and lossy scale at every
// physics step (and before every query). A collider with no Rigidbody on its
// own object belongs to the nearest ancestor's Rigidbody, if any.
//
// Trigger messages (Behaviour::OnTriggerEnter/Stay/Exit) are sent for every
// two overlapping colliders of which at least one is a trigger, whether or
// not a Rigidbody is involved, except for two colliders of one object or of
// one Rigidbody. Both colliders of the pair are told, each naming the other;
// a collider's messages go to the enabled behaviours of its own object and
// of its Rigidbody's object (when that is another object).
//  - Enter on the first physics step they overlap, Stay on every later step
//    while they still do, Exit on the step they part.
//  - Destroying a collider (or its object) sends Exit for each of its pairs,
//    during the destruction, to the side that survives.
//  - Switching a collider off (set_enabled(false)) or deactivating its object
//    ends its pairs silently: no Exit. Switched on again while still
//    overlapping, it gets a fresh Enter on the next step.
#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

enum class ColliderShape { Sphere, Box, Capsule, Mesh };

class Collider : public Component {
 public:
  ~Collider() override;

  Vector3 center{0};       ///< centre of the shape, local to the transform (not used by MeshCollider)
  bool isTrigger = false;  ///< reports overlaps by message; rigid bodies pass through it

  [[nodiscard]] bool enabled() const { return enabled_; }
  /// Off: the collider takes no part in anything, and its pairs end without Exit.
  void set_enabled(bool enabled);
  [[nodiscard]] ColliderShape shape() const { return shape_; }

  /// The Rigidbody on this object or on its nearest ancestor, or null.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  /// World-space box around the shape as its transform places it now.
  [[nodiscard]] Bounds bounds() const;
  /// A ray cast against this collider alone (whether or not it is enabled).
  [[nodiscard]] bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  void OnHierarchyActiveChanged(bool active) override;
  void OnBeforeDestroy() override;

 protected:
  explicit Collider(ColliderShape shape);

 private:
  friend class PhysicsWorld;
  ColliderShape shape_;
  bool enabled_ = true;
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
};

}  // namespace engine
