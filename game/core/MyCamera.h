#pragma once
// MyCamera: the main camera's two places — the room view and the view into
// the ear — the flights between them, and the short shakes tools ask for.
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace Velmora {

class MyCamera : public engine::Behaviour {
 public:
  /// A timeline player of the scene; the camera stops it when it starts.
  engine::Ref<engine::Behaviour> playableDirector;
  engine::Vector3 StartPos{0};
  engine::Quaternion StartQuaternion{1, 0, 0, 0};
  engine::Vector3 EarZoomInStartPosition{0, 3, -14};
  engine::Vector3 EarZoomInEndPosition{2.09f, 0.8629178f, -0.07642174f};
  engine::Vector3 EarZoomInEndRotation{24.66f, 0, 0};
  float EarZoomInTime = 0.75f;

  [[nodiscard]] const engine::Vector3& DefaultCameraPosition() const { return defaultPosition_; }
  void SetDefaultCameraPosition(const engine::Vector3& p) { defaultPosition_ = p; }
  [[nodiscard]] const engine::Quaternion& DefaultCameraRotation() const { return defaultRotation_; }
  void SetDefaultCameraRotation(const engine::Quaternion& q) { defaultRotation_ = q; }

  void Start() override;
  void SetStartPosition();
  void StartCameraMove();
  void CameraChange();
  void SteDefaultPositionAndRotation();
  [[nodiscard]] engine::Sequence GetShakeSequence();
  [[nodiscard]] engine::Sequence GetShakeSequence2();
  [[nodiscard]] engine::Sequence GetShakeSequenceKatakuso();
  [[nodiscard]] engine::Sequence Move(const std::vector<engine::Vector3>& path);

 private:
  engine::Sequence Shake(float duration, float strength, int vibrato, float randomness);
  engine::Vector3 defaultPosition_{0};
  engine::Quaternion defaultRotation_{1, 0, 0, 0};
};

}  // namespace Velmora
