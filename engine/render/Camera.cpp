/*
 * Converts between world space, the viewport and screen pixels using the object's transform and
 * the engine's current screen size. Projection and view matrices are rebuilt on each call, so
 * changes to the fields or the transform show at once. Points go out through view and then
 * projection; rays come back through the inverse of the two combined.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/Screen.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Searches the engine's objects on each call and returns the first match. A tagged object without
// an enabled camera is passed over and the search goes on.
Camera* Camera::main() {
  for (auto& go : Engine::Current().objects()) {
    if (!go->CompareTag("MainCamera") || go->isPendingDestroy() || !go->activeInHierarchy()) continue;
    if (auto* c = go->GetComponent<Camera>(); c && c->enabled()) return c;
  }
  return nullptr;
}

float Camera::aspect() const {
  auto& s = Engine::Current().screen();
  // A screen without height counts as square, which avoids a division by zero.
  return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Rigid view: ignore scale, as cameras do.
  Matrix4x4 m = math::TRS(t.position(), t.rotation(), Vector3(1));
  return glm::inverse(m);
}

// Pixels become -1..1 coordinates (x = 600 on a width of 800 gives 0.5), which are unprojected at
// clip z -1 and 1. The ray therefore starts on the near plane, not at the camera; `sp.z` is not
// used.
Ray Camera::ScreenPointToRay(const Vector3& sp) const {
  auto& s = Engine::Current().screen();
  float nx = s.width > 0 ? 2.0f * sp.x / static_cast<float>(s.width) - 1.0f : 0.0f;
  float ny = s.height > 0 ? 2.0f * sp.y / static_cast<float>(s.height) - 1.0f : 0.0f;
  Matrix4x4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
  Vector4 a = inv * Vector4(nx, ny, -1.0f, 1.0f);
  Vector4 b = inv * Vector4(nx, ny, 1.0f, 1.0f);
  // The inverse projection leaves a homogeneous point, so it must be divided by w before use.
  Vector3 pa = Vector3(a) / a.w;
  Vector3 pb = Vector3(b) / b.w;
  return Ray(pa, pb - pa);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
  Vector4 clip = projectionMatrix() * view;
  // In perspective, w is 0 in the plane through the camera, where no x or y exists. Behind that
  // plane x and y come out mirrored, so callers need to check that z is positive.
  if (clip.w == 0) return {0, 0, view.z};
  Vector3 ndc = Vector3(clip) / clip.w;
  return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  auto& s = Engine::Current().screen();
  Vector3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(s.width), v.y * static_cast<float>(s.height), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& sp) const {
  Ray r = ScreenPointToRay(sp);
  // Distance along the camera's forward, not along the ray.
  float cosA = glm::dot(r.direction, transform().forward());
  if (std::abs(cosA) < 1e-6f) return r.origin;
  Vector3 camPos = transform().position();
  // The ray's origin already lies at the near distance, so that part is taken off. With near 0.3
  // and z = 10, the centre ray travels 9.7; rays off the centre have a smaller cosine and travel
  // further.
  float t = (sp.z - glm::dot(r.origin - camPos, transform().forward())) / cosA;
  return r.GetPoint(t);
}

}  // namespace engine
