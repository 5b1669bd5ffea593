/*
 * Ties a collider to the physics world of the engine current at its construction, registering
 * there and unregistering in the destructor. Bounds, ray casts and the ending of pairs go through
 * that world; without one they give a default box, a miss or no effect.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

Collider::Collider(ColliderShape shape) : shape_(shape) {
  if (Engine* engine = Engine::CurrentOrNull()) {
    world_ = &engine->physics();
    world_->Register(*this);
  }
}

Collider::~Collider() {
  if (world_) world_->Unregister(*this);
}

void Collider::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  ObjectRegistry::BumpSceneRevision();
  // Switching on needs no call: the next sync puts an enabled collider on an active object back
  // into the query world.
  if (!enabled && world_) world_->Withdraw(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

Bounds Collider::bounds() const {
  if (!world_) return {};
  return world_->ColliderBounds(*this);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  return world_ && world_->RaycastCollider(*this, ray, maxDistance, hit);
}

void Collider::OnHierarchyActiveChanged(bool active) {
  if (!active && world_) world_->Withdraw(*this);
}

void Collider::OnBeforeDestroy() {
  // Destruction ends pairs with an Exit to the survivor, where Withdraw ends them silently.
  if (world_) world_->EndPairsOnDestroy(*this);
}

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

}  // namespace engine
