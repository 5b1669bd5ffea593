#include "platform/desktop/render/UiShapes.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

UiShape ShapeForSprite(std::string_view s) {
  if (s.empty() || s == "rect") return UiShape::Rect;
  if (s == "rounded") return UiShape::Rounded;
  if (s == "circle") return UiShape::Circle;
  if (s == "ring") return UiShape::Ring;
  if (s == "coin") return UiShape::Coin;
  if (s == "check") return UiShape::Check;
  if (s == "cross" || s == "close") return UiShape::Cross;
  if (s == "heart") return UiShape::Heart;
  if (s == "star") return UiShape::Star;
  if (s == "cotton") return UiShape::ToolCotton;
  if (s == "laser") return UiShape::ToolLaser;
  if (s == "cutter") return UiShape::ToolCutter;
  if (s == "drill") return UiShape::ToolDrill;
  if (s == "tweezers") return UiShape::ToolTweezers;
  if (s == "spray") return UiShape::ToolSpray;
  return UiShape::Rounded;
}

bool RadialCovers(float startDegrees, float sweepDegrees, engine::Vector2 unit) {
  float dx = unit.x - 0.5f, dy = unit.y - 0.5f;
  if (dx * dx + dy * dy < 1e-10f) return true;
  // GLSL mod(): x - y * floor(x / y), always in [0, y).
  auto mod = [](float x, float y) { return x - y * std::floor(x / y); };
  float angle = std::atan2(dy, dx) * engine::math::kRad2Deg;
  float rel = mod(angle - startDegrees, 360.0f);
  if (sweepDegrees >= 0) return rel <= sweepDegrees;
  return mod(360.0f - rel, 360.0f) <= -sweepDegrees;
}

UnitBox RadialFillBounds(float startDegrees, float sweepDegrees, engine::Vector2 pad) {
  UnitBox box;
  if (!(std::abs(sweepDegrees) < 360.0f)) return box;  // the whole square (and NaN)
  // Counter-clockwise from `from` over `span` degrees.
  const float from = sweepDegrees >= 0 ? startDegrees : startDegrees + sweepDegrees;
  const float span = std::abs(sweepDegrees);
  auto wrap = [](float x) { return x - 360.0f * std::floor(x / 360.0f); };
  // Where a ray from the centre leaves the square.
  auto leaving = [](float degrees) {
    const float a = degrees * engine::math::kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    const float t = 0.5f / std::max(std::abs(c), std::abs(s));
    return engine::Vector2(0.5f + t * c, 0.5f + t * s);
  };
  // The wedge within the square is a polygon of the centre, the two exits
  // and the corners between them: its box is theirs.
  engine::Vector2 lo(0.5f), hi(0.5f);
  auto take = [&lo, &hi](engine::Vector2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  };
  take(leaving(from));
  take(leaving(from + span));
  const engine::Vector2 corners[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
  for (int i = 0; i < 4; ++i)
    if (wrap(45.0f + 90.0f * static_cast<float>(i) - from) <= span) take(corners[i]);
  box.min = glm::max(lo - pad, engine::Vector2(0));
  box.max = glm::min(hi + pad, engine::Vector2(1));
  return box;
}

engine::Color Premultiply(const engine::Color& c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

}  // namespace platform::desktop
