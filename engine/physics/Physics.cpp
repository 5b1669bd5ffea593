/*
 * Forwards static calls from game code to the physics world of the current engine, and keeps no
 * state of its own. The world is looked up on each call, so queries and settings go to the engine
 * that is current at that moment, and a setting made on one engine's world does not carry over to
 * another's. The Raycast overloads differ only in how they take their arguments; they end in the
 * same world query, which leaves `hit` untouched on a miss.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
PhysicsWorld& World() { return Engine::Current().physics(); }
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return World().Raycast(ray, maxDistance, hit, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  return World().Raycast(Ray(origin, direction), maxDistance, hit, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask, QueryTriggerInteraction triggers) {
  return World().Raycast(Ray(origin, direction), maxDistance, hit, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  // Scratch output the world needs to write to. The search still looks for the nearest hit, so
  // this form does the same work as the others.
  RaycastHit hit;
  return World().Raycast(Ray(origin, direction), maxDistance, hit, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  return World().RaycastAll(ray, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  return World().OverlapSphere(center, radius, layerMask, triggers);
}

Vector3 Physics::gravity() { return World().gravity(); }
void Physics::set_gravity(const Vector3& gravity) { World().set_gravity(gravity); }
bool Physics::queriesHitTriggers() { return World().queriesHitTriggers; }
void Physics::set_queriesHitTriggers(bool hit) { World().queriesHitTriggers = hit; }
bool Physics::autoSyncTransforms() { return World().autoSyncTransforms; }
void Physics::set_autoSyncTransforms(bool sync) { World().autoSyncTransforms = sync; }
void Physics::SyncTransforms() { World().SyncTransforms(); }

}  // namespace engine
