#pragma once
// TutorialFinger: a finger that draws a figure of eight over the ear on the
// first stage, to show the drag.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}

namespace Velmora {

class TutorialFinger : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> finger;
  engine::Ref<engine::Transform> center;
  engine::Ref<engine::Transform> right;
  /// Radians per second.
  float velocity = 3.0f;
  bool Enabled = false;
  float rad = 0;
  float xRange = 0;
  float yRange = 0;

  void Start() override;
  void Update() override;
  void Show();
  /// Shows it, then hides it after `showTime` seconds of real time.
  void Show(float showTime);
  void Hide();
  /// The finger's local position at angle `rad` for the given ranges.
  [[nodiscard]] static engine::Vector3 PositionAt(float rad, float xRange, float yRange);

 private:
  int showToken_ = 0;  // a later Show/Hide cancels an earlier timed hide
};

}  // namespace Velmora
