#pragma once
// Camera: a perspective (or orthographic) view from its transform, looking
// along its forward (+z). Screen points are pixels from the bottom-left of
// the engine's screen.
#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  ///< half the view's height
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  float depth = 0;

  /// The enabled camera tagged "MainCamera", or null.
  [[nodiscard]] static Camera* main();

  [[nodiscard]] float aspect() const;
  /// Left-handed clip space, z in [-1, 1] (OpenGL's).
  [[nodiscard]] Matrix4x4 projectionMatrix() const;
  /// World to camera space (camera looks along +z).
  [[nodiscard]] Matrix4x4 worldToCameraMatrix() const;
  [[nodiscard]] Ray ScreenPointToRay(const Vector3& screenPoint) const;
  /// x, y in pixels; z the distance in front of the camera.
  [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
  /// `screen.z` is the distance in front of the camera.
  [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  [[nodiscard]] Vector3 WorldToViewportPoint(const Vector3& world) const;
};

}  // namespace engine
