#pragma once
// What a ray cast reports, and how queries treat trigger colliders.
#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Whether a query (ray cast, overlap) sees trigger colliders.
enum class QueryTriggerInteraction {
  UseGlobal,  ///< follow Physics::queriesHitTriggers() (true unless changed)
  Ignore,     ///< skip triggers
  Collide,    ///< report triggers
};

/// Layer masks: bit n stands for GameObject layer n.
inline constexpr int kAllLayers = ~0;
/// Layer 2 is "Ignore Raycast": the default mask of ray casts leaves it out.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

struct RaycastHit {
  Vector3 point{0};    ///< where the ray meets the surface, world space
  Vector3 normal{0};   ///< unit surface normal at `point`, facing the ray's origin
  float distance = 0;  ///< from the ray's origin to `point`
  /// The collider hit. Valid for the frame of the query (a raw pointer never
  /// outlives the call that got it: keep a Ref to hold on to it).
  Collider* collider = nullptr;

  [[nodiscard]] Transform* transform() const;
  [[nodiscard]] Rigidbody* rigidbody() const;
};

}  // namespace engine
