#include <gtest/gtest.h>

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
