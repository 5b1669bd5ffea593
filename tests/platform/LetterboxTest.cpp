#include <gtest/gtest.h>

#include "platform/desktop/window/Letterbox.h"

using platform::desktop::Letterbox;

TEST(Letterbox, FitsTheGameShapeCentredWithBarsOnTheOtherSides) {
  struct Case {
    int windowW, windowH;
    int x, y, w, h;
    float scale;
  };
  const Case cases[] = {
      {540, 960, 0, 0, 540, 960, 1.0f},      // the game's own size
      {1080, 1920, 0, 0, 1080, 1920, 2.0f},  // HiDPI: twice the pixels
      {1000, 960, 230, 0, 540, 960, 1.0f},   // wider: bars left and right
      {540, 1200, 0, 120, 540, 960, 1.0f},   // taller: bars top and bottom
      {270, 960, 0, 240, 270, 480, 0.5f},    // narrow: shrinks to the width
  };
  for (const Case& c : cases) {
    Letterbox box = Letterbox::Fit(c.windowW, c.windowH, 540, 960);
    SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
    EXPECT_EQ(box.x, c.x);
    EXPECT_EQ(box.y, c.y);
    EXPECT_EQ(box.width, c.w);
    EXPECT_EQ(box.height, c.h);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
  }
  Letterbox none = Letterbox::Fit(0, 0, 540, 960);
  EXPECT_EQ(none.width, 0);
  EXPECT_FALSE(none.ToGame({10, 10}, 0).inside);
}

TEST(Letterbox, WindowPointsBecomeGamePixelsFromTheBottomLeft) {
  // 1000 x 960 window: the picture spans x 230..770.
  Letterbox box = Letterbox::Fit(1000, 960, 540, 960);
  struct Case {
    engine::Vector2 window;
    engine::Vector2 game;
    bool inside;
  };
  const Case cases[] = {
      {{230, 0}, {0, 960}, true},      // top-left corner of the picture
      {{770, 960}, {540, 0}, true},    // bottom-right
      {{500, 480}, {270, 480}, true},  // centre
      {{100, 300}, {0, 660}, false},   // on the left bar: clamped to the edge
      {{900, 10}, {540, 950}, false},  // on the right bar
  };
  for (const Case& c : cases) {
    auto p = box.ToGame(c.window, 960);
    EXPECT_FLOAT_EQ(p.game.x, c.game.x) << c.window.x << "," << c.window.y;
    EXPECT_FLOAT_EQ(p.game.y, c.game.y) << c.window.x << "," << c.window.y;
    EXPECT_EQ(p.inside, c.inside) << c.window.x << "," << c.window.y;
  }
  // HiDPI: drawable points at twice the scale land on the same game pixels.
  Letterbox hi = Letterbox::Fit(1080, 1920, 540, 960);
  auto p = hi.ToGame({540, 480}, 1920);
  EXPECT_FLOAT_EQ(p.game.x, 270);
  EXPECT_FLOAT_EQ(p.game.y, 720);
}
