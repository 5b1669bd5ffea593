#pragma once
// RateStar: one star of the five-star rating dialog. It reports the pointer
// pressing, entering, leaving and releasing it (with its index) and shows
// itself on or off; a star turning on may pop (scale 1.1 back to 1 in half a
// second of game time).
#include <string>

#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "sdk/core/SdkEvent.h"

namespace engine {
class Image;
}

namespace Tidekit::UI {

class RateStar final : public engine::Behaviour {
 public:
  static constexpr float PopSeconds = 0.5f;

  int index = 0;  ///< 0-based
  std::string defaultSprite = "star";
  std::string onSprite = "star";
  std::string offSprite = "star";
  engine::Color defaultColor{0.8f, 0.8f, 0.8f, 1};
  engine::Color onColor = engine::Color::White();
  engine::Color offColor{0, 0, 0, 1};
  engine::Ref<engine::Image> image;

  SdkEvent<int> onPointerDown, onPointerEnter, onPointerExit, onPointerUp;

  [[nodiscard]] bool isOn() const { return isOn_; }
  /// Back to the look it has before any score.
  void SetDefault();
  /// On: the on look, popping when it was off and `animate`. Off: the off look.
  void SetOn(bool on, bool animate);
  /// The pop's scale `elapsed` seconds after it began.
  [[nodiscard]] static float PopScale(float elapsed);

  void Update() override;
  void OnDisable() override;

 private:
  [[nodiscard]] bool PointerOver() const;
  bool isOn_ = false;
  bool pointerInside_ = false;
  bool pressed_ = false;
  engine::RoutineHandle pop_;
};

}  // namespace Tidekit::UI
