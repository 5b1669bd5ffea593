#include "game/scene/SceneContext.h"

#include <cmath>

namespace Velmora {

namespace {

float HalfHeight() { return std::tan(EarLayout::CameraFieldOfView * 0.5f * engine::math::kDeg2Rad); }
float Aspect() { return EarLayout::ScreenWidth / EarLayout::ScreenHeight; }

// Direction of the ray through screen fraction (u, v), in camera space.
engine::Vector3 CameraSpaceDirection(float u, float v) {
  return {(2 * u - 1) * HalfHeight() * Aspect(), (2 * v - 1) * HalfHeight(), 1};
}

}  // namespace

engine::Quaternion EarLayout::CameraRotation() { return engine::math::Euler(CameraEuler); }

engine::Vector3 EarLayout::Forward() { return CameraRotation() * engine::math::Forward(); }

engine::Vector3 EarLayout::SurfacePoint(float u, float v) {
  // The surface is the plane at DragSurfaceDistance across the view, so a
  // camera-space direction with z = 1 reaches it after DragSurfaceDistance.
  return CameraPosition + CameraRotation() * (CameraSpaceDirection(u, v) * DragSurfaceDistance);
}

engine::Vector3 EarLayout::TipPoint(float u, float v) { return SurfacePoint(u, v) + Forward() * TipDepth; }

engine::Vector3 EarLayout::CanalOrigin() {
  // The axis runs along the view through the tip plane's canal centre.
  const engine::Vector3 centre = TipPoint(CanalCenterU, CanalCenterV);
  const float centreDistance = DragSurfaceDistance + TipDepth;
  return centre - Forward() * (centreDistance - MouthDistance);
}

engine::Vector2 EarLayout::ScreenFraction(const engine::Vector3& world) {
  const engine::Vector3 local = glm::inverse(CameraRotation()) * (world - CameraPosition);
  if (local.z <= 1e-6f) return {-1, -1};
  const float x = local.x / local.z / (HalfHeight() * Aspect());
  const float y = local.y / local.z / HalfHeight();
  return {(x + 1) * 0.5f, (y + 1) * 0.5f};
}

}  // namespace Velmora
