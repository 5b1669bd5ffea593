/*
 * Builds and reads back rotations, angles and transforms, taking degrees from callers and working
 * in radians inside. EulerAngles undoes Euler through the rotation matrix, so the two must keep
 * the same axis order.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = math::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Bits 16 to 23 are red: 0xFF8000 gives r = 1, g = 128/255 and b = 0.
Color Color::FromHex(unsigned rgb, float alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

namespace math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = Normalized(axis);
  if (SqrMagnitude(n) == 0) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
  // z first, then x, then y: the rightmost factor acts first.
  return AngleAxis(y, Up()) * AngleAxis(x, Right()) * AngleAxis(z, Forward());
}

float Repeat360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // Adding 360 to a tiny negative remainder such as -1e-6 rounds to 360 itself in float, which is
  // outside the range.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vector3 EulerAngles(const Quaternion& qIn) {
  Quaternion q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
  auto at = [&](int row, int col) { return m[col][row]; };
  // R = Ry * Rx * Rz  =>  R(1,2) = -sin(x)
  float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Away from the poles both atan2 arguments carry the same positive factor cos(x), which cancels.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Gimbal lock: fold all of the turn into y.
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  Vector3 e{Repeat360(x * kRad2Deg), Repeat360(y * kRad2Deg), Repeat360(z * kRad2Deg)};
  // Rounding can turn a zero angle into one just under a full turn; this reads it back as 0.
  for (int i = 0; i < 3; ++i) {
    if (e[i] > 359.9995f) e[i] = 0.0f;
  }
  return e;
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  if (SqrMagnitude(forward) < 1e-12f) return Identity();
  Vector3 f = glm::normalize(forward);
  // The order of the cross product sets the handedness: up (0,1,0) cross forward (0,0,1) gives
  // right (1,0,0).
  Vector3 r = glm::cross(up, f);
  if (SqrMagnitude(r) < 1e-12f) {
    // up parallel to forward: pick any perpendicular right.
    r = glm::cross(std::fabs(f.y) < 0.9f ? Up() : Right(), f);
  }
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

float DeltaAngle(float a, float b) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340, then becomes
  // -20.
  float d = Repeat360(b - a);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  // Rounding can lift the dot product above 1, where acos gives NaN.
  d = std::min(d, 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

Vector3 Normalized(const Vector3& v) {
  float l = glm::length(v);
  return l > 1e-12f ? v / l : Vector3(0);
}

Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
  Matrix4x4 m = glm::mat4_cast(r);
  // Scaling the rotation's columns applies the scale first, along the local axes.
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vector4(t, 1.0f);
  return m;
}

}  // namespace math
}  // namespace engine
