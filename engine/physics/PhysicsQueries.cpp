// Queries: ray casts and sphere overlaps over the colliders that take part,
// walked through the query world's broadphase and answered by the exact
// shape tests of ShapeQueries; and one collider's own ray test and bounds.
#include <algorithm>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

// Passes the slot numbers of broadphase candidates to a callable. It relies on the Bullet object's
// user index being the collider's slot, and holds the callable by reference, so the callable must
// outlive the walk.
template <class Fn>
struct RayVisitor final : btBroadphaseRayCallback {
  explicit RayVisitor(Fn& f) : fn(f) {}
  bool process(const btBroadphaseProxy* proxy) override {
    fn(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
    return true;
  }
  Fn& fn;
};

template <class Fn>
struct AabbVisitor final : btBroadphaseAabbCallback {
  explicit AabbVisitor(Fn& f) : fn(f) {}
  bool process(const btBroadphaseProxy* proxy) override {
    fn(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
    return true;
  }
  Fn& fn;
};

}  // namespace

// Reports candidates by their bounding boxes only, in the order of the broadphase tree. Callers
// must run the exact shape test and do their own ordering.
template <class Fn>
void PhysicsWorld::Impl::ForEachOnRay(const Ray& ray, float maxDistance, Fn&& fn) {
  RayVisitor<Fn> visitor(fn);
  btVector3 dir = ToBt(ray.direction);
  for (int i = 0; i < 3; ++i) {
    // A zero component has no inverse, so a huge value stands for it. A direction of (0, 0, -1)
    // gives inverses (BT_LARGE_FLOAT, BT_LARGE_FLOAT, -1) and signs 0, 0, 1.
    visitor.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    visitor.m_signs[i] = visitor.m_rayDirectionInverse[i] < 0;
  }
  visitor.m_lambda_max = std::min(maxDistance, 1e30f);
  btVector3 from = ToBt(ray.origin);
  // The cap keeps the end point finite: with the default infinite distance, a zero direction
  // component would otherwise give 0 * infinity, a NaN.
  btVector3 to = from + dir * std::min(maxDistance, 1e6f);
  queryBroadphase->rayTest(from, to, visitor);
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask,
                           QueryTriggerInteraction triggers) {
  // Written as a negation so that a NaN distance is refused along with negative ones; zero is
  // allowed. The squared limit refuses directions shorter than about 1e-6.
  if (!(maxDistance >= 0) || math::SqrMagnitude(ray.direction) < 1e-12f) return false;
  if (autoSyncTransforms) impl_->SyncAll();
  bool hitTriggers = impl_->ResolveTriggers(triggers);
  Ray r(ray.origin, ray.direction);
  int bestSlot = -1;
  float best = maxDistance;
  Vector3 bestNormal{0};
  auto visit = [&](int slot) {
    const ColliderEntry& e = impl_->colliders[static_cast<size_t>(slot)];
    if (!impl_->Hits(e, layerMask, hitTriggers)) return;
    float t;
    Vector3 n;
    // The limit is the best distance so far, so it shrinks as hits are found.
    if (!IntersectRay(e.placed, r.origin, r.direction, best, t, n)) return;
    // On equal distances the collider made first wins, whatever order the tree is walked in: if
    // serial 7 was hit at 5 and serial 3 then also gives 5, serial 3 replaces it.
    if (bestSlot >= 0 && (t > best || (t == best && e.serial > impl_->colliders[static_cast<size_t>(bestSlot)].serial)))
      return;
    bestSlot = slot;
    best = t;
    bestNormal = n;
  };
  impl_->ForEachOnRay(r, maxDistance, visit);
  if (bestSlot < 0) return false;
  hit.collider = impl_->colliders[static_cast<size_t>(bestSlot)].collider;
  hit.distance = best;
  hit.point = r.GetPoint(best);
  hit.normal = bestNormal;
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  if (!(maxDistance >= 0) || math::SqrMagnitude(ray.direction) < 1e-12f) return hits;
  if (autoSyncTransforms) impl_->SyncAll();
  bool hitTriggers = impl_->ResolveTriggers(triggers);
  Ray r(ray.origin, ray.direction);
  std::vector<std::pair<uint64_t, RaycastHit>> found;
  auto visit = [&](int slot) {
    const ColliderEntry& e = impl_->colliders[static_cast<size_t>(slot)];
    if (!impl_->Hits(e, layerMask, hitTriggers)) return;
    float t;
    Vector3 n;
    // The limit stays at the full distance here, since farther hits are wanted too.
    if (!IntersectRay(e.placed, r.origin, r.direction, maxDistance, t, n)) return;
    found.push_back({e.serial, RaycastHit{r.GetPoint(t), n, t, e.collider}});
  };
  impl_->ForEachOnRay(r, maxDistance, visit);
  // std::sort does not keep the order of equal elements, so the serial settles equal distances and
  // makes the result repeatable.
  std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
    return x.second.distance != y.second.distance ? x.second.distance < y.second.distance : x.first < y.first;
  });
  hits.reserve(found.size());
  for (auto& f : found) hits.push_back(f.second);
  return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  if (!(radius >= 0)) return out;
  if (autoSyncTransforms) impl_->SyncAll();
  bool hitTriggers = impl_->ResolveTriggers(triggers);
  PlacedShape probe;
  probe.kind = ShapeKind::Sphere;
  probe.center = center;
  probe.radius = radius;
  // One sphere shape belongs to the world and is resized for each call, so two overlap queries on
  // the same world must not run at once.
  impl_->querySphere.setUnscaledRadius(radius);
  probe.shape = &impl_->querySphere;
  probe.xf = btTransform(btQuaternion::getIdentity(), ToBt(center));
  std::vector<std::pair<uint64_t, Collider*>> found;
  auto visit = [&](int slot) {
    const ColliderEntry& e = impl_->colliders[static_cast<size_t>(slot)];
    if (!impl_->Hits(e, layerMask, hitTriggers)) return;
    if (Overlap(probe, e.placed)) found.push_back({e.serial, e.collider});
  };
  AabbVisitor<decltype(visit)> visitor(visit);
  // The box is only a coarse filter. Center (1, 0, 0) with radius 2 searches (-1, -2, -2) to (3,
  // 2, 2); shapes that reach only its corners are dropped by Overlap.
  impl_->queryBroadphase->aabbTest(ToBt(center - Vector3(radius)), ToBt(center + Vector3(radius)), visitor);
  // Serials are unique, so they alone decide the order and the pointers are not compared.
  std::sort(found.begin(), found.end());
  for (auto& f : found) out.push_back(f.second);
  return out;
}

// Skips the layer, trigger and participation checks, and places the collider at its transform's
// current pose even when autoSyncTransforms is off.
bool PhysicsWorld::RaycastCollider(const Collider& collider, const Ray& ray, float maxDistance, RaycastHit& hit) {
  if (collider.slot_ < 0 || !(maxDistance >= 0) || math::SqrMagnitude(ray.direction) < 1e-12f) return false;
  ColliderEntry& e = impl_->colliders[static_cast<size_t>(collider.slot_)];
  bool moved = false;
  if (!impl_->Place(e, WorldPose(collider.transform()), moved)) return false;
  // Place has changed the entry, so the query world's copy must follow or later queries would
  // search its old box.
  if (e.inQuery && moved) impl_->MoveInQuery(e);
  Ray r(ray.origin, ray.direction);
  float t;
  Vector3 n;
  if (!IntersectRay(e.placed, r.origin, r.direction, maxDistance, t, n)) return false;
  hit = RaycastHit{r.GetPoint(t), n, t, const_cast<Collider*>(&collider)};
  return true;
}

Bounds PhysicsWorld::ColliderBounds(const Collider& collider) {
  if (collider.slot_ < 0) return {};
  ColliderEntry& e = impl_->colliders[static_cast<size_t>(collider.slot_)];
  bool moved = false;
  // Without a placed shape the bounds are made from the transform's position alone.
  if (!impl_->Place(e, WorldPose(collider.transform()), moved)) {
    Vector3 p = collider.transform().position();
    return {p, p};
  }
  if (e.inQuery && moved) impl_->MoveInQuery(e);
  return WorldBounds(e.placed);
}

}  // namespace engine
