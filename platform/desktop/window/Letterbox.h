#pragma once
// Letterbox: where the game's screen sits inside the window. The game keeps
// its aspect: the largest rectangle of the game's shape fits the window,
// centred, with bars on the two other sides. Converts window points
// (top-left origin, as SDL gives them) to game screen pixels (bottom-left
// origin, as the engine reads them).
#include "engine/math/Math.h"

namespace platform::desktop {

struct Letterbox {
  // The game's picture in drawable pixels, origin bottom-left (GL viewport).
  int x = 0, y = 0, width = 0, height = 0;
  /// Drawable pixels per game pixel.
  float scale = 1;
  int gameWidth = 0, gameHeight = 0;

  [[nodiscard]] static Letterbox Fit(int drawableWidth, int drawableHeight, int gameWidth, int gameHeight);

  struct Point {
    engine::Vector2 game;  ///< clamped to the game's screen
    bool inside = false;   ///< the point lay on the picture, not on a bar
  };
  /// `drawablePoint` in drawable pixels from the window's top-left.
  [[nodiscard]] Point ToGame(engine::Vector2 drawablePoint, int drawableHeight) const;
};

}  // namespace platform::desktop
