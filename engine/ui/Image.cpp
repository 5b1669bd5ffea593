/*
 * Works out which part of a rect a sprite covers and which part of the sprite is filled. The fill
 * methods work in the unit square with y up and read fillAmount through its clamp. IsFilledAt
 * tests a point against FilledUnitRect for straight fills and against the angles from Radial for a
 * sweep.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace engine {

float Image::clampedFillAmount() const { return math::Clamp01(fillAmount); }

Rect Image::DrawRect(const Rect& rect) const {
  float aspect = spriteAspect;
  if (aspect <= 0 && (sprite == "circle" || sprite == "ring")) aspect = 1;
  if (!preserveAspect || aspect <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
  // Too wide for the sprite: a 200 x 100 rect with aspect 1 gives w = 100, moved right by 50.
  if (rect.width / rect.height > aspect) {
    float w = rect.height * aspect;
    return {rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height};
  }
  float h = rect.width / aspect;
  return {rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h};
}

Rect Image::FilledUnitRect() const {
  float f = clampedFillAmount();
  switch (fillMethod) {
    case ImageFillMethod::Horizontal: return fillOrigin == 1 ? Rect{1 - f, 0, f, 1} : Rect{0, 0, f, 1};
    case ImageFillMethod::Vertical: return fillOrigin == 1 ? Rect{0, 1 - f, 1, f} : Rect{0, 0, 1, f};
    case ImageFillMethod::None:
    case ImageFillMethod::Radial360: return {0, 0, 1, 1};
  }
  return {0, 0, 1, 1};
}

Image::RadialSweep Image::Radial() const {
  static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  RadialSweep r;
  // The double modulo keeps a negative origin inside the table: -1 becomes 3.
  r.startDegrees = kStart[((fillOrigin % 4) + 4) % 4];
  r.sweepDegrees = 360.0f * clampedFillAmount() * (fillClockwise ? -1.0f : 1.0f);
  return r;
}

bool Image::IsFilledAt(Vector2 p) const {
  switch (fillMethod) {
    case ImageFillMethod::None: return true;
    case ImageFillMethod::Horizontal:
    case ImageFillMethod::Vertical: {
      Rect r = FilledUnitRect();
      return r.width > 0 && r.height > 0 && r.Contains(p);
    }
    case ImageFillMethod::Radial360: {
      float f = clampedFillAmount();
      if (f >= 1) return true;
      if (f <= 0) return false;
      Vector2 d = p - Vector2(0.5f);
      // The centre has no direction to measure, so it counts as filled once the amount is above 0.
      if (glm::length(d) < 1e-6f) return true;
      RadialSweep r = Radial();
      float angle = std::atan2(d.y, d.x) * math::kRad2Deg;
      // Degrees travelled from the start in the sweep's direction. From the bottom, clockwise, a
      // point straight left has angle 180: -90 - 180 = -270, which wraps to 90, so it is filled
      // from an amount of 0.25.
      float from = fillClockwise ? r.startDegrees - angle : angle - r.startDegrees;
      return math::Repeat360(from) <= std::fabs(r.sweepDegrees);
    }
  }
  return true;
}

}  // namespace engine
