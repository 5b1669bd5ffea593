#pragma once
// Physics: the queries and settings of the current engine's physics world,
// for game code (ray casts, overlap tests, gravity).
//
// Queries see every enabled collider on an active object, triggers included
// unless told otherwise. A ray that starts inside a sphere, box or capsule
// does not hit that collider; mesh colliders are surfaces and are hit from
// either side. Before each query the colliders are brought to their
// transforms' current poses (see autoSyncTransforms).
#include <limits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// The first collider along the ray within `maxDistance`; false if none.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// The same, distance first.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Whether anything is hit at all.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// Every collider along the ray within `maxDistance`, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// Every collider that touches or lies inside the sphere, in creation order.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = kAllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  [[nodiscard]] static Vector3 gravity();
  static void set_gravity(const Vector3& gravity);
  /// What QueryTriggerInteraction::UseGlobal means (true: triggers are hit).
  [[nodiscard]] static bool queriesHitTriggers();
  static void set_queriesHitTriggers(bool hit);
  /// True (the default): every query first syncs the colliders with their
  /// transforms. False: queries see the poses of the last physics step or of
  /// the last SyncTransforms().
  [[nodiscard]] static bool autoSyncTransforms();
  static void set_autoSyncTransforms(bool sync);
  static void SyncTransforms();
};

}  // namespace engine
