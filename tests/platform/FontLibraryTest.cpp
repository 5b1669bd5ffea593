// Text under a scale tween is rasterised at a new pixel size every frame.
// The font library keeps only the fonts used last open (each holds a face
// and a glyph cache), and a size it closed renders as before when it comes
// back.
#include <gtest/gtest.h>

#include "platform/desktop/render/FontLibrary.h"

namespace {

using platform::desktop::FontLibrary;
using platform::desktop::TextBitmap;

TEST(FontLibraryTest, ATweenedTextSizeKeepsFewFontsOpenAndAClosedSizeRendersTheSame) {
  FontLibrary fonts;
  if (!fonts.ok()) GTEST_SKIP() << fonts.error();
  TextBitmap before;
  ASSERT_TRUE(fonts.RenderLine("Stage 12", 40, true, 3, &before));

  // A pop-in from 20 to 140 px and back, bold with an outline and plain.
  for (int frame = 0; frame < 240; ++frame) {
    const int size = 20 + (frame < 120 ? frame : 240 - frame);
    TextBitmap b;
    ASSERT_TRUE(fonts.RenderLine("Stage 12", size, frame % 2 == 0, frame % 2 == 0 ? size / 14 : 0, &b)) << size;
    EXPECT_GT(b.width, 0);
    ASSERT_LE(fonts.openFonts(), FontLibrary::kMaxOpenFonts) << "frame " << frame;
  }

  TextBitmap after;
  ASSERT_TRUE(fonts.RenderLine("Stage 12", 40, true, 3, &after));
  EXPECT_EQ(after.width, before.width);
  EXPECT_EQ(after.height, before.height);
  EXPECT_EQ(after.alpha, before.alpha) << "the reopened font draws what the first one drew";
  EXPECT_NE(fonts.Get(32, false), nullptr) << "the measuring size opens again";
}

}  // namespace
