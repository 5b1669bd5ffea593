/*
 * Fits the game's picture into the drawable area and maps pointer positions back through that same
 * fit.
 */
#include "platform/desktop/window/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

Letterbox Letterbox::Fit(int drawableWidth, int drawableHeight, int gameWidth, int gameHeight) {
  Letterbox box;
  box.gameWidth = gameWidth;
  box.gameHeight = gameHeight;
  // The box returned here has zero width and height, which ToGame takes as nothing to hit.
  if (drawableWidth <= 0 || drawableHeight <= 0 || gameWidth <= 0 || gameHeight <= 0) return box;
  float sx = static_cast<float>(drawableWidth) / static_cast<float>(gameWidth);
  float sy = static_cast<float>(drawableHeight) / static_cast<float>(gameHeight);
  // The smaller ratio makes both sides fit. A 500x1000 game in 1000x1000 gets ratios 2 and 1, so
  // scale 1, width 500 and x 250.
  box.scale = std::min(sx, sy);
  box.width = std::min(drawableWidth, static_cast<int>(std::lround(static_cast<float>(gameWidth) * box.scale)));
  box.height = std::min(drawableHeight, static_cast<int>(std::lround(static_cast<float>(gameHeight) * box.scale)));
  box.x = (drawableWidth - box.width) / 2;
  box.y = (drawableHeight - box.height) / 2;
  return box;
}

Letterbox::Point Letterbox::ToGame(engine::Vector2 p, int drawableHeight) const {
  Point out;
  if (width <= 0 || height <= 0) return out;
  // Flip to a bottom-left origin, then into the picture.
  float fromBottom = static_cast<float>(drawableHeight) - p.y;
  float gx = (p.x - static_cast<float>(x)) / scale;
  float gy = (fromBottom - static_cast<float>(y)) / scale;
  float w = static_cast<float>(gameWidth), h = static_cast<float>(gameHeight);
  // Tested before clamping, since afterwards a point on a bar would look like one on the edge.
  out.inside = gx >= 0 && gy >= 0 && gx <= w && gy <= h;
  out.game = {std::clamp(gx, 0.0f, w), std::clamp(gy, 0.0f, h)};
  return out;
}

}  // namespace platform::desktop
