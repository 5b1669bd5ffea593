#include "platform/desktop/render/UiShapes.h"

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

engine::Color Premultiply(const engine::Color& c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

}  // namespace platform::desktop
