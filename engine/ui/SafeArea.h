#pragma once
// SafeArea: keeps its RectTransform inside the screen's safe area (clear of
// notches and rounded corners). The first time it applies it remembers the
// element's anchors; each time it sets them to those anchors clamped, per
// axis, into the safe area as fractions of the screen. It applies when it
// starts and again whenever the safe area or the screen size changes.
#include "engine/app/Screen.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class SafeArea : public Behaviour {
 public:
  /// Fits the element to the current safe area now.
  void Apply();
  [[nodiscard]] const Rect& appliedSafeArea() const { return applied_; }

  void Start() override { Apply(); }
  void Update() override;

 private:
  bool remembered_ = false;
  Vector2 baseMin_{0}, baseMax_{1};
  Rect applied_{};
  Vector2 appliedScreen_{0};
};

}  // namespace engine
