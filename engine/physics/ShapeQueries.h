#pragma once
// Geometry under the physics world: Bullet shapes whose size can change in
// place, a collider's shape placed in the world, exact ray tests for the
// primitive shapes and for triangle meshes, and overlap tests between two
// placed shapes. Used by the physics world only (it brings in Bullet).
#include <btBulletCollisionCommon.h>

#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion ToQuat(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

/// A box whose half extents can be set without a new shape. Its corners are
/// rounded by a margin of at most a tenth of its smallest half extent.
class SizedBox final : public btBoxShape {
 public:
  SizedBox() : btBoxShape(btVector3(0.5f, 0.5f, 0.5f)) {}
  void Resize(const btVector3& halfExtents);
};

/// A capsule whose axis, radius and half segment can be set in place.
class SizedCapsule final : public btCapsuleShape {
 public:
  SizedCapsule() : btCapsuleShape(0.5f, 1.0f) {}
  void Resize(int axis, btScalar radius, btScalar halfSegment);
};

enum class ShapeKind : uint8_t { Sphere, Box, Capsule, Mesh };

/// A collider's shape as its transform places it.
struct PlacedShape {
  ShapeKind kind = ShapeKind::Sphere;
  Vector3 center{0};  ///< world centre (for a mesh: the transform's origin)
  Quaternion rotation{1, 0, 0, 0};
  Vector3 halfExtents{0};                        ///< box, world units
  float radius = 0;                              ///< sphere and capsule
  float halfSegment = 0;                         ///< capsule: half the length of its inner segment
  int axis = 1;                                  ///< capsule: local axis
  Vector3 scale{1};                              ///< mesh: signed scale with no zero component
  const btCollisionShape* shape = nullptr;       ///< the Bullet shape, sized to the above
  const btBvhTriangleMeshShape* mesh = nullptr;  ///< mesh: the unscaled triangles
  btTransform xf = btTransform::getIdentity();   ///< the Bullet shape's world transform

  [[nodiscard]] Vector3 CapsuleAxis() const;
};

/// The first point where a ray (unit `dir`) enters the shape within
/// `maxDistance`. A ray that starts inside a sphere, box or capsule misses it;
/// a mesh is hit from either side. The normal faces the ray's origin.
bool IntersectRay(const PlacedShape& s, const Vector3& origin, const Vector3& dir, float maxDistance, float& distance,
                  Vector3& normal);

/// Whether two placed shapes touch or overlap. Two meshes never do.
bool Overlap(const PlacedShape& a, const PlacedShape& b);

/// World-space box around the shape.
Bounds WorldBounds(const PlacedShape& s);

}  // namespace engine::physics_detail
