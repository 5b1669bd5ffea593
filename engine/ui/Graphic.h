#pragma once
// Graphic: the base of what a canvas draws (Image, Text): a colour and
// whether it catches taps. A graphic catches taps over its whole rect,
// whatever its colour alpha (a clear Image is an invisible tap area), unless
// a CanvasGroup above says otherwise.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRevision.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  /// Colour alpha; handy for fades.
  [[nodiscard]] float alpha() const { return color.a; }
  void set_alpha(float a) { color.a = a; }

  [[nodiscard]] RectTransform* rectTransform() const;
  [[nodiscard]] Canvas* canvas() const;
  /// The colour as drawn: colour × the button tint aimed at it × the
  /// effective group alpha.
  [[nodiscard]] Color drawnColor() const;

  void Awake() override;

 private:
  UiRevisionMark revisionMark_;  // the UI frame's tree is found again when it is made or goes
};

}  // namespace engine
