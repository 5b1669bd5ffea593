#pragma once
// The screen the game is drawn on: size in pixels, dpi, safe area,
// orientation. The backend keeps it current; Screen is the game's read.
#include "engine/math/Math.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  [[nodiscard]] bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  [[nodiscard]] Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class ScreenState {
 public:
  int width = 540;
  int height = 960;
  float dpi = 320;
  Rect safeArea{0, 0, 540, 960};
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  /// Resizes; a safe area equal to the old full screen follows the new size.
  void Resize(int w, int h);
};

struct Screen {
  [[nodiscard]] static int width();
  [[nodiscard]] static int height();
  [[nodiscard]] static float dpi();
  [[nodiscard]] static Rect safeArea();
  [[nodiscard]] static ScreenOrientation orientation();
};

}  // namespace engine
