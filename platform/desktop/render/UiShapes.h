#pragma once
// The UI shapes the UI shader draws and the colour and fill maths on the
// CPU side of it. RadialCovers is the shader's radial-fill test, kept here
// too so that it can be checked against the Image model.
#include <string_view>

#include "engine/math/Math.h"

namespace platform::desktop {

enum class UiShape : int {
  Rect = 0,
  Rounded = 1,
  Circle = 2,
  Ring = 3,
  Text = 4,
  Coin = 5,
  Check = 6,
  Cross = 7,
  Heart = 8,
  Star = 9,
  // Drawings of the tools, for step icons.
  ToolCotton = 10,
  ToolLaser = 11,
  ToolCutter = 12,
  ToolDrill = 13,
  ToolTweezers = 14,
  ToolSpray = 15,
};

/// The shape of an Image's sprite name; unknown icons draw rounded.
[[nodiscard]] UiShape ShapeForSprite(std::string_view sprite);

/// Whether the point `unit` (0..1 both ways) lies inside a radial fill that
/// starts at `startDegrees` (counter-clockwise from +x) and sweeps
/// `sweepDegrees` (negative: clockwise).
[[nodiscard]] bool RadialCovers(float startDegrees, float sweepDegrees, engine::Vector2 unit);

/// The part of the unit square (0..1 both ways) a radial fill can cover:
/// the bounding box of the wedge from the centre, grown by `pad` (x and y,
/// unit-square units) and kept within the square. Everything RadialCovers
/// accepts lies inside it, so a quad over just this box draws the same
/// pixels as one over the whole square.
struct UnitBox {
  engine::Vector2 min{0, 0};
  engine::Vector2 max{1, 1};
};
[[nodiscard]] UnitBox RadialFillBounds(float startDegrees, float sweepDegrees, engine::Vector2 pad);

/// Colour with its alpha multiplied in (what the renderer blends with).
[[nodiscard]] engine::Color Premultiply(const engine::Color& c);

}  // namespace platform::desktop
