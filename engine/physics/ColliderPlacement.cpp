// Colliders following their transforms: reading each collider's transform
// chain (only when something on it changed), sizing and placing its Bullet
// shape, and keeping the query world's copy where the collider is.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Object.h"

namespace engine {

using namespace physics_detail;

namespace {

constexpr float kMinColliderScale = 1e-6f;

float MaxAbsOf(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

/// A mesh's scale with no zero component (Bullet divides by it).
Vector3 NonZeroScale(const Vector3& s) {
  Vector3 out;
  for (int i = 0; i < 3; ++i) {
    float v = s[i];
    out[i] = std::abs(v) < kMinColliderScale ? (v < 0 ? -kMinColliderScale : kMinColliderScale) : v;
  }
  return out;
}

/// The collider's own size fields (a mesh collider has none).
Vector4 SizeParams(const Collider& c) {
  switch (c.shape()) {
    case ColliderShape::Sphere: return Vector4(static_cast<const SphereCollider&>(c).radius, 0, 0, 0);
    case ColliderShape::Box: return Vector4(static_cast<const BoxCollider&>(c).size, 0);
    case ColliderShape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      return Vector4(cap.radius, cap.height, static_cast<float>(cap.direction), 0);
    }
    case ColliderShape::Mesh: return Vector4(0);
  }
  return Vector4(0);
}

/// Sizes the placed shape and its Bullet shape for the pose.
void SizePlacedShape(ColliderEntry& e, const Collider& c, const Pose& pose, const Vector4& params) {
  PlacedShape& p = e.placed;
  p.rotation = pose.rotation;
  p.shape = e.shape.get();
  Vector3 absScale = glm::abs(pose.scale);
  p.center = pose.position + pose.rotation * (c.center * pose.scale);
  switch (c.shape()) {
    case ColliderShape::Sphere: {
      p.kind = ShapeKind::Sphere;
      p.radius = std::abs(params.x) * std::max({absScale.x, absScale.y, absScale.z});
      static_cast<btSphereShape*>(e.shape.get())->setUnscaledRadius(p.radius);
      break;
    }
    case ColliderShape::Box: {
      p.kind = ShapeKind::Box;
      p.halfExtents = glm::abs(Vector3(params)) * absScale * 0.5f;
      static_cast<SizedBox*>(e.shape.get())->Resize(ToBt(p.halfExtents));
      break;
    }
    case ColliderShape::Capsule: {
      p.kind = ShapeKind::Capsule;
      p.axis = std::clamp(static_cast<int>(params.z), 0, 2);
      float other = MaxAbsOf(absScale[(p.axis + 1) % 3], absScale[(p.axis + 2) % 3]);
      p.radius = std::abs(params.x) * other;
      float height = std::abs(params.y) * absScale[p.axis];
      p.halfSegment = std::max(0.0f, height * 0.5f - p.radius);
      static_cast<SizedCapsule*>(e.shape.get())->Resize(p.axis, p.radius, p.halfSegment);
      break;
    }
    case ColliderShape::Mesh: {
      p.kind = ShapeKind::Mesh;
      p.center = pose.position;
      p.scale = NonZeroScale(pose.scale);
      p.mesh = e.mesh->shape.get();
      static_cast<btScaledBvhTriangleMeshShape*>(e.shape.get())->setLocalScaling(ToBt(p.scale));
      break;
    }
  }
  p.xf = btTransform(ToBt(p.rotation), ToBt(p.center));
}

}  // namespace

void PhysicsWorld::Impl::BuildBodyOwners() {
  bodyOwners.clear();
  for (auto& b : bodies)
    if (b.rb) bodyOwners.emplace_back(&b.rb->gameObject(), b.rb);
  // Creation order among bodies of one object: the first made wins.
  std::stable_sort(bodyOwners.begin(), bodyOwners.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
}

Rigidbody* PhysicsWorld::Impl::OwnerOf(const GameObject* go) const {
  auto it = std::lower_bound(bodyOwners.begin(), bodyOwners.end(), go,
                             [](const auto& entry, const GameObject* g) { return entry.first < g; });
  return it != bodyOwners.end() && it->first == go ? it->second : nullptr;
}

void PhysicsWorld::Impl::SyncAll() {
  // Which body owns a collider changes only with the bodies or the chain.
  const bool bodiesMoved = bodiesChanged;
  if (bodiesChanged) BuildBodyOwners();
  bodiesChanged = false;
  for (auto& e : colliders)
    if (e.collider) SyncCollider(e, bodiesMoved);
}

void PhysicsWorld::Impl::SyncCollider(ColliderEntry& e, bool rereadChain) {
  // Out of the world (an inactive object) and nothing (de)activated or
  // re-parented anywhere since: still out, and nothing else matters.
  if (!rereadChain && e.chainKnown && !e.chainActive && e.chainActivity == ObjectRegistry::ActivityRevision()) return;
  Collider& c = *e.collider;
  const Transform& t = c.transform();
  // The chain is read again only when a transform on it changed since the
  // last sync (pose, parent, activity or layer); otherwise what was read
  // then still holds.
  uint64_t newest = 0;
  for (const Transform* x = &t; x; x = x->parent()) newest = std::max(newest, x->changeStamp());
  if (rereadChain || !e.chainKnown || newest > e.chainStamp) {
    bool active = true;
    Rigidbody* body = nullptr;
    bool findBody = !bodyOwners.empty();
    for (const Transform* x = &t; x; x = x->parent()) {
      const GameObject& go = x->gameObject();
      if (!go.activeSelf()) active = false;
      if (findBody && !body) body = OwnerOf(&go);
    }
    e.body = body;
    e.chainActive = active;
    e.worldPose = WorldPose(t);
    e.layer = c.gameObject().layer();
    e.chainStamp = newest;
    e.chainActivity = ObjectRegistry::ActivityRevision();
    e.chainKnown = true;
  }
  if (!e.chainActive || !c.enabled()) {
    TakeOutOfQuery(e);
    return;
  }
  bool moved = false;
  if (!Place(e, e.worldPose, moved)) {
    TakeOutOfQuery(e);
    return;
  }
  if (e.inQuery && e.registeredTrigger != c.isTrigger) RemoveFromQuery(e);  // re-filter its pairs
  if (!e.inQuery) {
    AddToQuery(e);
  } else if (moved) {
    MoveInQuery(e);
  }
}

// Sizes the shape and places it; false when the collider has nothing to
// place (a mesh collider without a usable mesh). `moved`: the placement
// differs from the last one.
bool PhysicsWorld::Impl::Place(ColliderEntry& e, const Pose& pose, bool& moved) {
  moved = false;
  bool fresh = false;  // a new shape: place it whatever the pose
  if (!EnsureShape(e, fresh)) return false;
  const Collider& c = *e.collider;
  const Vector4 params = SizeParams(c);
  if (!fresh && pose == e.pose && params == e.params && c.center == e.center) return true;
  moved = true;
  e.pose = pose;
  e.params = params;
  e.center = c.center;
  e.changed = true;
  e.solidDirty = true;
  SizePlacedShape(e, c, pose, params);
  return true;
}

// The collider's Bullet shape, made when it has none (or, for a mesh
// collider, when its mesh changed); `fresh` when it was made now.
bool PhysicsWorld::Impl::EnsureShape(ColliderEntry& e, bool& fresh) {
  const Collider& c = *e.collider;
  if (c.shape() == ColliderShape::Mesh) return EnsureMeshShape(e, static_cast<const MeshCollider&>(c), fresh);
  if (e.shape) return true;
  switch (c.shape()) {
    case ColliderShape::Sphere: e.shape = std::make_unique<btSphereShape>(1.0f); break;
    case ColliderShape::Box: e.shape = std::make_unique<SizedBox>(); break;
    case ColliderShape::Capsule: e.shape = std::make_unique<SizedCapsule>(); break;
    case ColliderShape::Mesh: break;
  }
  fresh = true;
  return true;
}

bool PhysicsWorld::Impl::EnsureMeshShape(ColliderEntry& e, const MeshCollider& meshCollider, bool& fresh) {
  const MeshPtr& mesh = meshCollider.sharedMesh;
  bool meshChanged = !e.mesh || !mesh || e.mesh->mesh.get() != mesh.get() || e.meshVersion != mesh->version;
  if (!meshChanged) return true;
  // Bullet objects still point at the old shape: take them out first
  // (the next sync puts them back; the collider's pairs stay).
  RemoveFromQuery(e);
  if (e.inSolid) dynamics->removeCollisionObject(e.solidObject.get());
  e.inSolid = false;
  e.shape.reset();
  if (e.mesh) ReleaseMesh(e.mesh);
  e.mesh = nullptr;
  if (!mesh) return false;
  e.mesh = AcquireMesh(mesh);
  if (!e.mesh) {
    if (!e.meshWarned)
      Log::Warning("MeshCollider on '" + meshCollider.gameObject().name() + "': mesh has no usable triangles");
    e.meshWarned = true;
    return false;
  }
  e.meshVersion = mesh->version;
  e.shape = std::make_unique<btScaledBvhTriangleMeshShape>(e.mesh->shape.get(), btVector3(1, 1, 1));
  fresh = true;
  return true;
}

void PhysicsWorld::Impl::AddToQuery(ColliderEntry& e) {
  if (!e.queryObject) e.queryObject = std::make_unique<btCollisionObject>();
  btCollisionObject& obj = *e.queryObject;
  obj.setCollisionShape(e.shape.get());
  obj.setWorldTransform(e.placed.xf);
  obj.setUserIndex(static_cast<int>(&e - colliders.data()));
  e.registeredTrigger = e.collider->isTrigger;
  obj.setUserIndex2(e.registeredTrigger ? 1 : 0);
  query->addCollisionObject(&obj);
  e.inQuery = true;
  e.changed = true;
}

void PhysicsWorld::Impl::RemoveFromQuery(ColliderEntry& e) {
  if (!e.inQuery) return;
  query->removeCollisionObject(e.queryObject.get());
  e.inQuery = false;
}

void PhysicsWorld::Impl::MoveInQuery(ColliderEntry& e) {
  e.queryObject->setWorldTransform(e.placed.xf);
  query->updateSingleAabb(e.queryObject.get());
}

void PhysicsWorld::Impl::TakeOutOfQuery(ColliderEntry& e) {
  if (!e.inQuery) return;
  DropPairs(static_cast<int>(&e - colliders.data()));
  RemoveFromQuery(e);
}

void PhysicsWorld::Impl::DropPairs(int slot) {
  overlapping.erase(std::remove_if(overlapping.begin(), overlapping.end(),
                                   [&](const PairKey& k) { return k.slotLo == slot || k.slotHi == slot; }),
                    overlapping.end());
}

}  // namespace engine
