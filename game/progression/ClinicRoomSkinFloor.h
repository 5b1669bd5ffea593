#pragma once
// ClinicRoomSkinFloor: the room view, a separate 3D view of the clinic with
// its three floors, seen by the main camera. While it is open the camera
// swings slowly between two yaw limits; the player turns it by dragging
// (across the whole screen: 30 degrees), and an upgrade turns it to look at
// the new decoration. Its object holds the view's room and floors.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace Velmora {

class ClinicRoomSkinObject;

class ClinicRoomSkinFloor : public engine::Behaviour {
 public:
  /// Degrees of yaw a drag across the full screen width turns.
  static constexpr float DragDegreesPerScreen = 30.0f;
  static constexpr float CameraMoveDuration = 0.5f;

  /// The camera it moves (the main camera's transform).
  engine::Ref<engine::Transform> _Camera;
  /// Its world pose is the view's default camera pose.
  engine::Ref<engine::Transform> _CameraPosition;
  engine::Vector3 DefaultCameraPosition{0};
  engine::Quaternion DefaultCameraRotation{1, 0, 0, 0};
  bool IsInitializeSetting = false;

  /// Yaw limits (degrees): the allowed yaws lie outside the open band from
  /// _RotationAngleMax to _RotationAngleMin + 360.
  float _RotationAngleMin = -25.0f;
  float _RotationAngleMax = 25.0f;
  /// Degrees per second of the automatic swing.
  float RotationAngleSpeed = -10.0f;
  bool EnableUpdate = false;
  bool EnableInput = false;
  /// Last touch position; (0, 0) when none.
  engine::Vector2 DragStartPos2D{0};

  /// Whether a yaw (0..360) lies strictly inside the forbidden band.
  [[nodiscard]] bool IsForbiddenYaw(float yaw) const;

  /// Copies the marker's pose into the defaults, once.
  void InitializeSetting();
  /// Opens the view: camera at its default pose, clinic room, patient and
  /// start screen hidden, swing and input on.
  void Show();
  /// Closes the view and gives the camera back to the game.
  void Hide();
  void StopCamera();
  /// Back to the default pose (yaw kept within the limits) over 0.5 s,
  /// then swing and input on.
  void StartCamera();
  /// Over 0.5 s: looks at the decoration's look-at point from part of the
  /// way there.
  engine::Sequence LookAtObject(ClinicRoomSkinObject& target);

  void Update() override;

 private:
  [[nodiscard]] engine::Transform* Camera() const;
  void UpdateInput(engine::Transform& camera);
  void UpdateSwing(engine::Transform& camera);
};

}  // namespace Velmora
