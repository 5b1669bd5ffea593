#pragma once
// Image: a coloured shape on the canvas. `sprite` names a procedural sprite
// the renderer draws: "rect" (default), "rounded" (corners of
// `cornerRadius`), "circle", "ring" (`ringThickness` of the radius), or a
// named icon ("coin", "check", "cotton", "laser", ...) the renderer knows.
//
// Fill: a partially drawn image (progress bars, radial timers). Horizontal
// and Vertical fill from the origin edge; Radial360 sweeps around the centre
// from the origin side (0 bottom, 1 right, 2 top, 3 left), clockwise unless
// told otherwise.
#include <string>

#include "engine/app/Screen.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageFillMethod { None, Horizontal, Vertical, Radial360 };
/// Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1.
/// Radial360: Bottom 0, Right 1, Top 2, Left 3.
enum class FillOrigin : int { LeftOrBottom = 0, RightOrTop = 1 };

class Image : public Graphic {
 public:
  std::string sprite = "rect";
  float cornerRadius = 12.0f;  ///< "rounded": canvas units
  float ringThickness = 0.2f;  ///< "ring": fraction of the radius
  /// Width / height of the sprite for preserveAspect (0: the rect's own).
  float spriteAspect = 0.0f;
  bool preserveAspect = false;

  ImageFillMethod fillMethod = ImageFillMethod::None;
  float fillAmount = 1.0f;  ///< 0..1 (clamped when read)
  int fillOrigin = 0;
  bool fillClockwise = true;

  [[nodiscard]] float clampedFillAmount() const;

  /// The part of `rect` the sprite covers: all of it, or with
  /// preserveAspect the largest centred box of the sprite's aspect.
  [[nodiscard]] Rect DrawRect(const Rect& rect) const;
  /// Horizontal/Vertical: the filled part of the unit square (x, y, w, h in
  /// 0..1); the whole square otherwise.
  [[nodiscard]] Rect FilledUnitRect() const;
  /// Radial360: the sweep in degrees, counter-clockwise from +x (maths
  /// convention, y up): start angle and signed sweep (negative clockwise).
  struct RadialSweep {
    float startDegrees = 0;
    float sweepDegrees = 360;
  };
  [[nodiscard]] RadialSweep Radial() const;
  /// Whether a point of the unit square (0..1 both ways) is drawn under the
  /// current fill.
  [[nodiscard]] bool IsFilledAt(Vector2 unitPoint) const;
};

}  // namespace engine
