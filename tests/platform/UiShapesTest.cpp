#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "platform/desktop/render/UiShapes.h"

using namespace platform::desktop;

// The shader's radial test must draw exactly what the Image model says is
// filled: checked over a grid for every origin, both directions and several
// amounts.
TEST(UiShapes, RadialFillDrawsWhatTheImageModelFills) {
  engine::TestHost host;
  engine::Image& img = engine::GameObject::Create("Timer").AddComponent<engine::Image>();
  img.fillMethod = engine::ImageFillMethod::Radial360;
  int disagreements = 0, checked = 0;
  for (int origin = 0; origin < 4; ++origin) {
    for (bool clockwise : {true, false}) {
      for (float amount : {0.1f, 0.25f, 0.4f, 0.5f, 0.75f, 0.9f, 1.0f}) {
        img.fillOrigin = origin;
        img.fillClockwise = clockwise;
        img.fillAmount = amount;
        auto sweep = img.Radial();
        for (int gy = 0; gy < 15; ++gy) {
          for (int gx = 0; gx < 15; ++gx) {
            // Cell centres, off the exact boundary rays.
            engine::Vector2 p((gx + 0.5f) / 15.0f + 0.0013f, (gy + 0.5f) / 15.0f + 0.0007f);
            ++checked;
            if (RadialCovers(sweep.startDegrees, sweep.sweepDegrees, p) != img.IsFilledAt(p)) ++disagreements;
          }
        }
      }
    }
  }
  EXPECT_EQ(disagreements, 0) << "of " << checked << " points";
}

TEST(UiShapes, RadialFillEdges) {
  // A quarter, clockwise from the top: the upper-right quadrant only.
  EXPECT_TRUE(RadialCovers(90, -90, {0.8f, 0.8f}));
  EXPECT_FALSE(RadialCovers(90, -90, {0.2f, 0.8f}));
  EXPECT_FALSE(RadialCovers(90, -90, {0.8f, 0.2f}));
  // Counter-clockwise from the right, across the wrap at 360 degrees.
  EXPECT_TRUE(RadialCovers(300, 120, {0.9f, 0.55f}));
  EXPECT_FALSE(RadialCovers(300, 120, {0.1f, 0.5f}));
  EXPECT_TRUE(RadialCovers(0, 360, {0.1f, 0.5f}));
  EXPECT_FALSE(RadialCovers(0, 0, {0.9f, 0.6f}));
}

// A radial fill is drawn over its wedge's box only: a covered point outside
// the box would be a missing piece of the picture. Checked on a fine grid
// for slices of a wheel, both directions, across the wrap at 360 degrees,
// more than half a turn and the whole turn; the boxes must also be tight
// enough to be worth it.
TEST(UiShapes, RadialFillBoundsHoldEveryCoveredPoint) {
  struct Case {
    float start, sweep;
    float maxArea;  // of the unpadded box
  };
  // A sixth of a wheel covers 0.13 of the square; its box at most a third.
  const Case cases[] = {{90, -60, 0.33f},  {30, 60, 0.33f},    {330, 60, 0.33f}, {-15, 60, 0.33f},
                        {90, -90, 0.25f},  {200, 100, 0.5f},   {45, 270, 1.0f},  {0, -200, 1.0f},
                        {123, 1.5f, 0.2f}, {10, 359.5f, 1.0f}, {0, 360, 1.0f},   {270, -360, 1.0f}};
  for (const Case& c : cases) {
    const UnitBox box = RadialFillBounds(c.start, c.sweep, {0, 0});
    EXPECT_LE((box.max.x - box.min.x) * (box.max.y - box.min.y), c.maxArea + 1e-5f) << c.start << " " << c.sweep;
    int outside = 0;
    for (int gy = 0; gy <= 80; ++gy) {
      for (int gx = 0; gx <= 80; ++gx) {
        const engine::Vector2 p(gx / 80.0f, gy / 80.0f);
        if (!RadialCovers(c.start, c.sweep, p)) continue;
        const float slack = 1e-4f;
        if (p.x < box.min.x - slack || p.y < box.min.y - slack || p.x > box.max.x + slack || p.y > box.max.y + slack)
          ++outside;
      }
    }
    EXPECT_EQ(outside, 0) << c.start << " " << c.sweep;
  }
  // An aligned quarter is exactly its quadrant; the margin grows the box
  // but never past the square.
  const UnitBox quarter = RadialFillBounds(90, -90, {0, 0});
  EXPECT_NEAR(quarter.min.x, 0.5f, 1e-5f);
  EXPECT_NEAR(quarter.min.y, 0.5f, 1e-5f);
  EXPECT_NEAR(quarter.max.x, 1.0f, 1e-5f);
  EXPECT_NEAR(quarter.max.y, 1.0f, 1e-5f);
  const UnitBox padded = RadialFillBounds(90, -90, {0.1f, 0.2f});
  EXPECT_NEAR(padded.min.x, 0.4f, 1e-5f);
  EXPECT_NEAR(padded.min.y, 0.3f, 1e-5f);
  EXPECT_EQ(padded.max, engine::Vector2(1, 1));
  // A sweep that is not a number draws the whole square rather than nothing.
  const UnitBox nan = RadialFillBounds(0, std::nanf(""), {0, 0});
  EXPECT_EQ(nan.min, engine::Vector2(0, 0));
  EXPECT_EQ(nan.max, engine::Vector2(1, 1));
}

TEST(UiShapes, SpriteNamesAndPremultipliedColour) {
  struct Case {
    const char* sprite;
    UiShape shape;
  };
  const Case cases[] = {{"", UiShape::Rect},
                        {"rect", UiShape::Rect},
                        {"rounded", UiShape::Rounded},
                        {"circle", UiShape::Circle},
                        {"ring", UiShape::Ring},
                        {"coin", UiShape::Coin},
                        {"check", UiShape::Check},
                        {"cross", UiShape::Cross},
                        {"heart", UiShape::Heart},
                        {"star", UiShape::Star},
                        {"cotton", UiShape::ToolCotton},
                        {"laser", UiShape::ToolLaser},
                        {"cutter", UiShape::ToolCutter},
                        {"drill", UiShape::ToolDrill},
                        {"tweezers", UiShape::ToolTweezers},
                        {"spray", UiShape::ToolSpray},
                        {"no-such-icon", UiShape::Rounded}};
  for (const Case& c : cases) EXPECT_EQ(ShapeForSprite(c.sprite), c.shape) << c.sprite;
  EXPECT_EQ(Premultiply({1.0f, 0.5f, 0.2f, 0.5f}), engine::Color(0.5f, 0.25f, 0.1f, 0.5f));
  EXPECT_EQ(Premultiply({0.3f, 0.6f, 0.9f, 0.0f}), engine::Color(0, 0, 0, 0));
}
