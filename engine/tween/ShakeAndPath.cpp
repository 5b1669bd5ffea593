/*
 * Computes the positions of shaking and path-following transforms. When a tween starts, its
 * capture function reads the transform's position and prepares the points in Extra: BuildShake
 * fills in random offsets, BuildPath measures the curve. The paint functions then turn a time
 * fraction into a position through the tween's ease, reading that prepared data without changing
 * it. Capture must therefore come before painting.
 */
#include "engine/tween/ShakeAndPath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenKinds.h"

namespace engine::tween_detail {
namespace {

// Uniform Catmull-Rom between p1 and p2.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
  // At u = 0 the terms leave p1 and at u = 1 they add up to p2, so neighbouring segments meet
  // exactly.
  float u2 = u * u;
  float u3 = u2 * u;
  return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

// Points outside the unit ball are thrown away, as the cube's corners would otherwise favour the
// diagonals. Very short vectors are refused because dividing by their length is unstable; after 16
// misses the answer is up.
Vector3 RandomShakeDirection(Random& random) {
  for (int tries = 0; tries < 16; ++tries) {
    Vector3 v(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    float len = glm::length(v);
    if (len > 1e-3f && len <= 1.0f) return v / len;
  }
  return math::Up();
}

}  // namespace

// --- Shakes ------------------------------------------------------------------------

void BuildShake(Extra& x, float duration, Random& random) {
  const int n = std::max(2, static_cast<int>(x.vibrato * duration));
  x.points.resize(n);
  Vector3 dir = RandomShakeDirection(random);
  for (int k = 0; k < n - 1; ++k) {
    // With five offsets the strengths are 1, 0.75, 0.5 and 0.25, and the fifth offset is the zero
    // written after the loop.
    float strength = x.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(n - 1) : 1.0f;
    x.points[k] = dir * x.shakeStrength * strength;
    // The next offset heads back across the start, turned by up to
    // `randomness` degrees about a random axis square to this one.
    Vector3 axis = glm::cross(dir, RandomShakeDirection(random));
    // When the two directions are nearly parallel their cross product vanishes, so the axis is
    // taken from up, or from right if dir itself is close to vertical.
    if (glm::length(axis) < 1e-4f) axis = glm::cross(dir, std::abs(dir.y) < 0.9f ? math::Up() : math::Right());
    float angle = random.Range(-x.randomness, x.randomness);
    dir = glm::normalize(math::AngleAxis(angle, axis) * -dir);
  }
  x.points[n - 1] = Vector3(0);
}

bool CaptureShake(TweenRuntime& rt, uint32_t i, Transform* tr) {
  if (!tr) return false;
  Vector3 from = tr->localPosition();
  for (int c = 0; c < 3; ++c) rt.hot_[i].v.from[c] = from[c];
  BuildShake(*rt.ExtraOf(i), rt.hot_[i].duration, rt.engine_.random());
  return true;
}

// The ease applies within each shake, from one offset to the next.
void PaintShake(TweenRuntime& rt, uint32_t i, Object* target, float t) {
  Extra* x = rt.ExtraOf(i);
  auto* tr = static_cast<Transform*>(target);
  const int n = static_cast<int>(x->points.size());
  if (n == 0 || !tr) return;
  // With five offsets, t = 0.5 gives segment 2.5: halfway from points[1] to points[2]. At t = 1
  // the index is held at 4 and the fraction at 1, which lands on the final offset.
  float segment = t * n;
  int k = std::min(n - 1, static_cast<int>(segment));
  float e = rt.EaseValue(i, std::clamp(segment - k, 0.0f, 1.0f));
  Vector3 a = k == 0 ? Vector3(0) : x->points[k - 1];
  Vector3 b = x->points[k];
  Vector3 offset = a + (b - a) * e;
  if (x->snapping) offset = glm::round(offset);
  tr->set_localPosition(Vec3Of(rt.hot_[i].v.from) + offset);
}

// --- Paths -------------------------------------------------------------------------

void BuildPath(Extra& x) {
  const auto& p = x.points;
  const int segments = static_cast<int>(p.size()) - 1;
  x.lengths.clear();
  // The leading 0 makes entry j * resolution + r the length at sample r of segment j.
  x.lengths.push_back(0);
  if (segments <= 0) return;
  float total = 0;
  Vector3 last = p[0];
  for (int j = 0; j < segments; ++j) {
    // The ends lack an outer neighbour, so one is mirrored: points at 0 and 2 give -2 before the
    // first. PathPoint must use the same rule, or the measured lengths would not fit its curve.
    Vector3 c0 = j == 0 ? 2.0f * p[0] - p[1] : p[j - 1];
    Vector3 c3 = j + 2 > segments ? 2.0f * p[segments] - p[segments - 1] : p[j + 2];
    for (int r = 1; r <= x.resolution; ++r) {
      Vector3 q = CatmullRom(c0, p[j], p[j + 1], c3, static_cast<float>(r) / x.resolution);
      total += glm::length(q - last);
      x.lengths.push_back(total);
      last = q;
    }
  }
}

Vector3 PathPoint(const Extra& x, float fraction) {
  const auto& p = x.points;
  if (p.empty()) return Vector3(0);
  const int segments = static_cast<int>(p.size()) - 1;
  if (segments <= 0) return p[0];
  const float total = x.lengths.back();
  if (total <= 0) return fraction >= 1 ? p.back() : p[0];
  if (fraction >= 1) return p.back();
  float s = fraction * total;
  // Finds the sample interval holding the wanted length, then the place inside it. For lengths 0,
  // 1, 3, 6 and fraction 0.25, s is 1.5, so sample is 1 and frac 0.25; with resolution 3, u is
  // about 0.417.
  auto it = std::upper_bound(x.lengths.begin(), x.lengths.end(), s);
  int sample = std::clamp(static_cast<int>(it - x.lengths.begin()) - 1, 0, static_cast<int>(x.lengths.size()) - 2);
  float span = x.lengths[sample + 1] - x.lengths[sample];
  float frac = span > 0 ? (s - x.lengths[sample]) / span : 0;
  float u = (static_cast<float>(sample) + frac) / x.resolution;
  int j = std::min(segments - 1, static_cast<int>(u));
  float lu = std::clamp(u - j, 0.0f, 1.0f);
  Vector3 c0 = j == 0 ? 2.0f * p[0] - p[1] : p[j - 1];
  Vector3 c3 = j + 2 > segments ? 2.0f * p[segments] - p[segments - 1] : p[j + 2];
  return CatmullRom(c0, p[j], p[j + 1], c3, lu);
}

// The path starts where the transform is; relative points are offsets from there.
bool CapturePath(TweenRuntime& rt, uint32_t i, Transform* tr) {
  if (!tr) return false;
  Extra* x = rt.ExtraOf(i);
  Vector3 from = rt.hot_[i].kind == Kind::Path ? tr->position() : tr->localPosition();
  // Offsets are resolved before the start point is inserted, or that point would be shifted too.
  // Measuring comes last because it needs the full list.
  if (rt.meta_[i].relative)
    for (Vector3& p : x->points) p += from;
  x->points.insert(x->points.begin(), from);
  BuildPath(*x);
  return true;
}

void PaintPath(TweenRuntime& rt, uint32_t i, Object* target, float t) {
  auto* tr = static_cast<Transform*>(target);
  if (!tr) return;
  // The clamp keeps an overshooting ease on the path: a value of 1.1 stays at the last point.
  float e = std::clamp(rt.EaseValue(i, t), 0.0f, 1.0f);
  Vector3 p = PathPoint(*rt.ExtraOf(i), e);
  if (rt.hot_[i].kind == Kind::Path) {
    tr->set_position(p);
  } else {
    tr->set_localPosition(p);
  }
}

}  // namespace engine::tween_detail
