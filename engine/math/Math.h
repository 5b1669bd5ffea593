#pragma once
// Vectors, quaternions and matrices of the engine, and the Euler and look
// helpers that fix its conventions:
//  - left-handed, y up, z forward, x right;
//  - Euler angles are degrees, applied z first, then x, then y
//    (q = qy * qx * qz), and read back each in [0, 360).
// Rotation of a vector by a quaternion is the ordinary one, so rotating
// forward (0,0,1) by +90 degrees about y gives right (1,0,0).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  friend bool operator==(const Color&, const Color&) = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static Color Lerp(const Color& a, const Color& b, float t);
  static Color FromHex(unsigned rgb, float alpha = 1.0f);
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline constexpr Vector3 Forward() { return {0, 0, 1}; }
inline constexpr Vector3 Up() { return {0, 1, 0}; }
inline constexpr Vector3 Right() { return {1, 0, 0}; }
inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

/// Rotation from Euler angles in degrees, applied z, then x, then y.
[[nodiscard]] Quaternion Euler(float x, float y, float z);
[[nodiscard]] inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
/// Euler angles in degrees of a rotation, each in [0, 360).
[[nodiscard]] Vector3 EulerAngles(const Quaternion& q);
/// Rotation of `degrees` about `axis` (need not be normalised).
[[nodiscard]] Quaternion AngleAxis(float degrees, const Vector3& axis);
/// Rotation whose forward (z) is `forward` and whose up leans to `up`.
/// A zero forward gives the identity.
[[nodiscard]] Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up());
/// Angle in degrees brought into [0, 360).
[[nodiscard]] float Repeat360(float degrees);
/// Signed smallest difference b - a in degrees, in (-180, 180].
[[nodiscard]] float DeltaAngle(float a, float b);
[[nodiscard]] Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
[[nodiscard]] float Angle(const Quaternion& a, const Quaternion& b);
[[nodiscard]] inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
[[nodiscard]] inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
[[nodiscard]] inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
[[nodiscard]] inline bool Approximately(float a, float b, float eps = 1e-5f) {
  float d = a - b;
  return d < eps && d > -eps;
}
[[nodiscard]] inline float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
[[nodiscard]] inline float Magnitude(const Vector3& v) { return glm::length(v); }
[[nodiscard]] inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
[[nodiscard]] Vector3 Normalized(const Vector3& v);
/// Transform-rotation-scale matrix.
[[nodiscard]] Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);

}  // namespace math
}  // namespace engine
