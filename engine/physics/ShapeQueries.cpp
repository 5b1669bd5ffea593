/*
 * Answers ray, overlap and bounds questions about shapes already placed in the world. IntersectRay
 * picks a closed-form test for spheres, boxes and capsules, and hands meshes to Bullet after
 * clipping the ray to their bounds. Overlap settles sphere pairs by distance, walks triangles when
 * one side is a mesh, and leaves the remaining convex pairs to Bullet's GJK solver. The
 * closed-form tests read the fields of PlacedShape while the Bullet paths read its shape and
 * transform, so both descriptions must agree. Ray directions must be unit length and rotations
 * normalised.
 */
#include "engine/physics/ShapeQueries.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {
namespace {

constexpr float kHuge = 1e30f;

Vector3 AxisVector(int axis) {
  Vector3 v{0};
  v[axis] = 1;
  return v;
}

// ---------------------------------------------------------------------------
// Ray tests

bool RaySphere(const Vector3& c, float r, const Vector3& o, const Vector3& d, float& t, Vector3& n) {
  Vector3 oc = o - c;
  // Squared distance to the centre less the squared radius: zero or below means the origin is in
  // or on the sphere.
  float cc = glm::dot(oc, oc) - r * r;
  if (cc <= 0) return false;  // starts inside
  float b = glm::dot(oc, d);
  if (b > 0) return false;  // pointing away
  // With unit d the hits solve t² + 2bt + cc = 0, and the smaller root is the entry. For a unit
  // sphere at the origin and a ray from (0,0,-3) along +z, cc = 8, b = -3, h = 1 and t = 2.
  float h = b * b - cc;
  if (h < 0) return false;
  t = -b - std::sqrt(h);
  n = (o + d * t - c) / std::max(r, 1e-12f);
  return true;
}

// Turns the ray into the box's frame, where each axis gives a pair of parallel faces, and
// intersects the three distance intervals. The ray enters at the largest of the near distances,
// and that axis gives the normal.
bool RayBox(const PlacedShape& s, const Vector3& o, const Vector3& d, float& t, Vector3& n) {
  Quaternion inv = glm::conjugate(s.rotation);
  Vector3 lo = inv * (o - s.center);
  Vector3 ld = inv * d;
  const Vector3& h = s.halfExtents;
  if (std::abs(lo.x) < h.x && std::abs(lo.y) < h.y && std::abs(lo.z) < h.z) return false;  // starts inside
  float tNear = -kHuge, tFar = kHuge;
  int nearAxis = -1;
  float nearSign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces never crosses them, so it misses unless its origin lies
    // between them; skipping the axis also avoids dividing by zero.
    if (std::abs(ld[i]) < 1e-12f) {
      if (lo[i] < -h[i] || lo[i] > h[i]) return false;
      continue;
    }
    float inv_d = 1.0f / ld[i];
    float t0 = (-h[i] - lo[i]) * inv_d;
    float t1 = (h[i] - lo[i]) * inv_d;
    float sign = -1;  // entering through the -h face
    // A ray running towards negative coordinates meets the +h face first. With h = 1, origin 3 and
    // direction -1, t0 = 4 and t1 = 2 swap, and the normal becomes +1 on this axis.
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1;
    }
    if (t0 > tNear) {
      tNear = t0;
      nearAxis = i;
      nearSign = sign;
    }
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return false;
  }
  // A negative entry means the box lies behind the origin, or the ray leaves from a face it starts
  // on.
  if (nearAxis < 0 || tNear < 0) return false;
  t = tNear;
  Vector3 ln{0};
  ln[nearAxis] = nearSign;
  n = s.rotation * ln;
  return true;
}

float PointSegmentDistanceSq(const Vector3& p, const Vector3& a, const Vector3& b) {
  Vector3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // The clamp keeps the nearest point between the ends; a segment of no length counts as the point
  // a.
  float u = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  Vector3 q = a + ab * u;
  return glm::dot(p - q, p - q);
}

bool RayCapsule(const PlacedShape& s, const Vector3& o, const Vector3& d, float& t, Vector3& n) {
  Vector3 axis = s.CapsuleAxis();
  Vector3 a = s.center - axis * s.halfSegment;
  Vector3 b = s.center + axis * s.halfSegment;
  float r = s.radius;
  if (PointSegmentDistanceSq(o, a, b) < r * r) return false;  // starts inside
  float best = kHuge;
  Vector3 bestN{0};
  // The cylinder between the caps.
  Vector3 ba = b - a;
  Vector3 oa = o - a;
  float baba = glm::dot(ba, ba);
  if (baba > 1e-12f) {
    float bard = glm::dot(ba, d);
    float baoa = glm::dot(ba, oa);
    float rdoa = glm::dot(d, oa);
    float oaoa = glm::dot(oa, oa);
    // Coefficients of qa·t² + 2·qb·t + qc = 0 for the infinite cylinder, scaled by baba to avoid
    // normalising the axis. qa nears zero when the ray runs along the axis, and then only the end
    // spheres can be hit.
    float qa = baba - bard * bard;
    float qb = baba * rdoa - baoa * bard;
    float qc = baba * oaoa - baoa * baoa - r * r * baba;
    float h = qb * qb - qa * qc;
    if (qa > 1e-12f && h >= 0) {
      float tc = (-qb - std::sqrt(h)) / qa;
      // Position along the axis times its length squared: 0 at a, baba at b. Hits outside that
      // range are left to the end spheres.
      float y = baoa + tc * bard;
      if (tc >= 0 && y > 0 && y < baba) {
        best = tc;
        Vector3 p = o + d * tc;
        bestN = (p - (a + ba * (y / baba))) / std::max(r, 1e-12f);
      }
    }
  }
  // The two end spheres.
  for (const Vector3& c : {a, b}) {
    float tc;
    Vector3 nc;
    if (RaySphere(c, r, o, d, tc, nc) && tc < best) {
      best = tc;
      bestN = nc;
    }
  }
  if (best >= kHuge) return false;
  t = best;
  n = bestN;
  return true;
}

// Where the ray is inside the box [mn, mx]: the entry and exit distances.
bool ClipRayToBox(const Vector3& mn, const Vector3& mx, const Vector3& o, const Vector3& d, float& t0, float& t1) {
  // t1 arrives holding the caller's maximum distance, so the result lies between the origin and
  // that limit.
  t0 = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < mn[i] || o[i] > mx[i]) return false;
      continue;
    }
    float inv = 1.0f / d[i];
    float a = (mn[i] - o[i]) * inv;
    float b = (mx[i] - o[i]) * inv;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  return true;
}

struct MeshRayCallback final : btTriangleRaycastCallback {
  MeshRayCallback(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, 0) {}
  // The returned fraction becomes Bullet's new limit, so a later triangle is reported only if it
  // is nearer, and the last normal stored belongs to the nearest hit.
  btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
    hit = true;
    hitNormal = normal;
    return fraction;
  }
  bool hit = false;
  btVector3 hitNormal{0, 0, 0};
};

bool RayMesh(const PlacedShape& s, const Vector3& o, const Vector3& d, float maxDistance, float& t, Vector3& n) {
  // Clip to the mesh's box first, so the local segment stays short and exact.
  Bounds box = WorldBounds(s);
  float t0 = 0, t1 = maxDistance;
  // The padding keeps a surface lying on the box's own face strictly inside the segment rather
  // than at its very end.
  if (!ClipRayToBox(box.min - Vector3(1e-4f), box.max + Vector3(1e-4f), o, d, t0, t1)) return false;
  Quaternion inv = glm::conjugate(s.rotation);
  // Undoes translation, rotation and scale in that order, because s.mesh holds unscaled triangles.
  // The scale must have no zero component.
  auto toLocal = [&](const Vector3& p) { return (inv * (p - s.center)) / s.scale; };
  btVector3 from = ToBt(toLocal(o + d * t0));
  btVector3 to = ToBt(toLocal(o + d * t1));
  MeshRayCallback cb(from, to);
  const_cast<btBvhTriangleMeshShape*>(s.mesh)->performRaycast(&cb, from, to);
  if (!cb.hit) return false;
  // The mapping to mesh space keeps ratios along a line, so the fraction holds in world space too:
  // t0 = 4, t1 = 6 and a fraction of 0.25 give 4.5.
  t = t0 + cb.m_hitFraction * (t1 - t0);
  // Normals take the inverse scale. Stretching the plane x + y = 1 by 2 along x gives x/2 + y = 1,
  // so (1,1,0) becomes (0.5,1,0).
  Vector3 wn = s.rotation * (ToVec(cb.hitNormal) / s.scale);
  float len = glm::length(wn);
  n = len > 0 ? wn / len : -d;
  if (glm::dot(n, d) > 0) n = -n;
  return true;
}

// ---------------------------------------------------------------------------
// Overlap tests

// Two convex Bullet shapes touch when their inner shapes come within the sum
// of their margins (a sphere is a point inside a margin of its radius).
bool ConvexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
  btGjkEpaSolver2::sResults r;
  btVector3 guess = tb.getOrigin() - ta.getOrigin();
  // GJK needs a starting direction, and coinciding origins give none.
  if (guess.length2() < 1e-12f) guess.setValue(1, 0, 0);
  // The solver measures between shapes without their margins, so margins of 0.5 and 0.25 touch at
  // a measured distance of 0.7. When it finds no distance, any status but Separated counts as
  // overlap.
  if (btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r)) return r.distance <= a->getMargin() + b->getMargin();
  return r.status != btGjkEpaSolver2::sResults::Separated;
}

Vector3 ClosestPointOnBox(const PlacedShape& box, const Vector3& p) {
  Quaternion inv = glm::conjugate(box.rotation);
  Vector3 lp = inv * (p - box.center);
  // A point inside the box clamps to itself, which gives SphereOverlap a distance of zero.
  Vector3 q = glm::clamp(lp, -box.halfExtents, box.halfExtents);
  return box.center + box.rotation * q;
}

bool SphereOverlap(const Vector3& c, float r, const PlacedShape& other) {
  switch (other.kind) {
    case ShapeKind::Sphere: {
      float rr = r + other.radius;
      return glm::dot(c - other.center, c - other.center) <= rr * rr;
    }
    case ShapeKind::Box: {
      Vector3 q = ClosestPointOnBox(other, c);
      return glm::dot(c - q, c - q) <= r * r;
    }
    case ShapeKind::Capsule: {
      Vector3 axis = other.CapsuleAxis();
      float rr = r + other.radius;
      return PointSegmentDistanceSq(c, other.center - axis * other.halfSegment,
                                    other.center + axis * other.halfSegment) <= rr * rr;
    }
    case ShapeKind::Mesh: break;
  }
  return false;
}

struct MeshOverlapCallback final : btTriangleCallback {
  const btConvexShape* convex = nullptr;
  btTransform convexInMesh;
  bool hit = false;
  void processTriangle(btVector3* tri, int, int) override {
    // Bullet keeps passing triangles after a hit, so the rest are skipped here.
    if (hit) return;
    btTriangleShape triangle(tri[0], tri[1], tri[2]);
    triangle.setMargin(0);
    hit = ConvexOverlap(convex, convexInMesh, &triangle, btTransform::getIdentity());
  }
};

bool MeshOverlap(const PlacedShape& mesh, const PlacedShape& convex) {
  MeshOverlapCallback cb;
  cb.convex = static_cast<const btConvexShape*>(convex.shape);
  // Moving the convex shape into the mesh's frame leaves the triangles as they come, and its box
  // there limits which ones are visited.
  cb.convexInMesh = mesh.xf.inverse() * convex.xf;
  btVector3 mn, mx;
  cb.convex->getAabb(cb.convexInMesh, mn, mx);
  static_cast<const btConcaveShape*>(mesh.shape)->processAllTriangles(&cb, mn, mx);
  return cb.hit;
}

}  // namespace

void SizedBox::Resize(const btVector3& halfExtents) {
  btScalar smallest = halfExtents[halfExtents.minAxis()];
  // The margin shrinks with thin boxes so the inner extents stay positive: a smallest half extent
  // of 0.1 gives a margin of 0.01 and an inner 0.09. From 0.4 up it stays at 0.04.
  btScalar margin = std::min<btScalar>(0.04f, 0.1f * smallest);
  m_collisionMargin = margin;
  m_implicitShapeDimensions = halfExtents - btVector3(margin, margin, margin);
}

void SizedCapsule::Resize(int axis, btScalar radius, btScalar halfSegment) {
  m_upAxis = axis;
  // Bullet treats a capsule as a segment inside a margin equal to its radius, so the two must
  // change together.
  m_collisionMargin = radius;
  btVector3 dims(radius, radius, radius);
  dims[axis] = halfSegment;
  m_implicitShapeDimensions = dims;
}

Vector3 PlacedShape::CapsuleAxis() const { return rotation * AxisVector(axis); }

bool IntersectRay(const PlacedShape& s, const Vector3& origin, const Vector3& dir, float maxDistance, float& distance,
                  Vector3& normal) {
  float t = 0;
  Vector3 n{0};
  bool hit = false;
  switch (s.kind) {
    case ShapeKind::Sphere: hit = RaySphere(s.center, s.radius, origin, dir, t, n); break;
    case ShapeKind::Box: hit = RayBox(s, origin, dir, t, n); break;
    case ShapeKind::Capsule: hit = RayCapsule(s, origin, dir, t, n); break;
    case ShapeKind::Mesh: hit = s.mesh && RayMesh(s, origin, dir, maxDistance, t, n); break;
  }
  // Only the mesh test receives maxDistance, so the limit is applied here for the others. The
  // outputs are written on a hit alone.
  if (!hit || t > maxDistance) return false;
  distance = t;
  normal = n;
  return true;
}

bool Overlap(const PlacedShape& a, const PlacedShape& b) {
  if (a.kind == ShapeKind::Mesh && b.kind == ShapeKind::Mesh) return false;
  if (a.kind == ShapeKind::Mesh) return MeshOverlap(a, b);
  if (b.kind == ShapeKind::Mesh) return MeshOverlap(b, a);
  // Meshes are gone by this point, so SphereOverlap sees only primitives; box and capsule pairs
  // fall through to GJK.
  if (a.kind == ShapeKind::Sphere) return SphereOverlap(a.center, a.radius, b);
  if (b.kind == ShapeKind::Sphere) return SphereOverlap(b.center, b.radius, a);
  return ConvexOverlap(static_cast<const btConvexShape*>(a.shape), a.xf, static_cast<const btConvexShape*>(b.shape),
                       b.xf);
}

Bounds WorldBounds(const PlacedShape& s) {
  switch (s.kind) {
    case ShapeKind::Sphere: return {s.center - Vector3(s.radius), s.center + Vector3(s.radius)};
    case ShapeKind::Box: {
      glm::mat3 r = glm::mat3_cast(s.rotation);
      Vector3 e{0};
      // Sums how far each box axis reaches along the world axes. A unit half-extent cube turned
      // 45° about y reaches 0.707 + 0.707 = 1.414 along x.
      for (int i = 0; i < 3; ++i) e += glm::abs(r[i]) * s.halfExtents[i];
      return {s.center - e, s.center + e};
    }
    case ShapeKind::Capsule: {
      // An upright capsule with half segment 1 and radius 0.5 gets half sizes (0.5, 1.5, 0.5).
      Vector3 half = glm::abs(s.CapsuleAxis()) * s.halfSegment + Vector3(s.radius);
      return {s.center - half, s.center + half};
    }
    case ShapeKind::Mesh: {
      if (!s.shape) return {s.center, s.center};
      btVector3 mn, mx;
      s.shape->getAabb(s.xf, mn, mx);
      return {ToVec(mn), ToVec(mx)};
    }
  }
  return {};
}

}  // namespace engine::physics_detail
