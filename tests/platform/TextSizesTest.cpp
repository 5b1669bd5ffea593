#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/desktop/render/TextSizes.h"

using namespace platform::desktop;

// Every size maps to a step at or just above it, and a step to itself, so
// texts that borrow a step's texture share it and are never drawn larger
// than their texels.
TEST(TextSizes, EverySizeMapsToAStepAtMostOneStepAbove) {
  int previous = 0;
  for (int size = 1; size <= 512; ++size) {
    const int step = TextSizeStep(size);
    ASSERT_GE(step, size) << size;
    ASSERT_LE(step, static_cast<int>(std::ceil(size * std::exp2(1.0 / 8.0))) + 1) << size;
    ASSERT_EQ(TextSizeStep(step), step) << "the step of " << size;
    ASSERT_GE(step, previous) << size;
    previous = step;
  }
}

struct TextSizesTest : ::testing::Test {
  engine::TestHost host;
  const engine::Text* NewText(const char* name) {
    return &engine::GameObject::Create(name).AddComponent<engine::Text>();
  }
};

// A counter scaled from 20 to 80 pixels over two seconds used to be
// rasterised (and uploaded) at every one of its 61 sizes; at rest it ends
// exact.
TEST_F(TextSizesTest, AScaleTweenRasterisesAFewStepsAndEndsExact) {
  const engine::Text* counter = NewText("Counter");
  TextSizes sizes;
  std::set<int> rasterised;
  long long frame = 1;
  EXPECT_EQ(sizes.RasterSize(counter, 20, frame), 20);
  for (; frame <= 120; ++frame) {
    const int size = 20 + static_cast<int>(std::lround(60.0 * static_cast<double>(frame) / 120.0));
    const int raster = sizes.RasterSize(counter, size, frame + 1);
    EXPECT_GE(raster, size) << "frame " << frame;
    rasterised.insert(raster);
  }
  EXPECT_LE(rasterised.size(), 17u);
  // The tween is over: once the text has held 80 for a moment it goes back
  // to its exact size.
  for (long long held = 1; held <= TextSizes::kSettleFrames; ++held) (void)sizes.RasterSize(counter, 80, frame + held);
  EXPECT_EQ(sizes.RasterSize(counter, 80, frame + TextSizes::kSettleFrames + 1), 80);
}

TEST_F(TextSizesTest, TextsAtRestOrReappearingKeepTheirExactSize) {
  const engine::Text* title = NewText("Title");
  const engine::Text* label = NewText("Label");
  TextSizes sizes;
  struct Case {
    const engine::Text* text;
    int pixelSize;
    long long frame;
    int expected;
    const char* what;
  } cases[] = {
      {title, 37, 1, 37, "first drawn"},
      {title, 37, 2, 37, "at rest"},
      {label, 22, 2, 22, "another text, first drawn"},
      {title, 39, 3, TextSizeStep(39), "resized from last frame: moving"},
      {label, 22, 3, 22, "the other text is still at rest"},
      {title, 39, 4, TextSizeStep(39), "held for a frame: still settling"},
      {label, 31, 40, 31, "shown again after a while at another size"},
  };
  for (const Case& c : cases) EXPECT_EQ(sizes.RasterSize(c.text, c.pixelSize, c.frame), c.expected) << c.what;
}

TEST_F(TextSizesTest, CollectForgetsTextsNotDrawnForAWhile) {
  const engine::Text* shown = NewText("Shown");
  const engine::Text* closed = NewText("Closed");
  TextSizes sizes;
  (void)sizes.RasterSize(closed, 30, 1);
  for (long long frame = 1; frame <= 200; ++frame) (void)sizes.RasterSize(shown, 30, frame);
  sizes.Collect(200, 180);
  EXPECT_EQ(sizes.trackedCount(), 1u);
  // Forgotten, it starts afresh: its first size is exact.
  EXPECT_EQ(sizes.RasterSize(closed, 33, 201), 33);
}
