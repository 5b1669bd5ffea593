/*
 * Small value types for a ray and an axis-aligned box.
 */
#pragma once
#include "engine/math/Math.h"

namespace engine {

/// A half-line: origin and unit direction.
struct Ray {
  Vector3 origin{0};
  Vector3 direction{0, 0, 1};
  Ray() = default;
  // With a unit direction, GetPoint's distance is a true length; a zero direction stays zero.
  Ray(const Vector3& o, const Vector3& d) : origin(o), direction(math::Normalized(d)) {}
  [[nodiscard]] Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Axis-aligned box.
struct Bounds {
  // A default box is the origin point, so Encapsulate on it keeps the origin inside.
  Vector3 min{0};
  Vector3 max{0};
  [[nodiscard]] Vector3 center() const { return (min + max) * 0.5f; }
  [[nodiscard]] Vector3 size() const { return max - min; }
  void Encapsulate(const Vector3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

}  // namespace engine
