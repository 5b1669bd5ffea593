/*
 * Checks text widths and line heights measured with the real font, then the line breaks that a
 * label's layout makes from them. The tests share one FontLibrary, created before the first and
 * deleted after the last, and each builds its own measurer on it. Bounds and ratios are checked
 * rather than exact widths.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/desktop/render/FontLibrary.h"
#include "platform/desktop/render/TtfTextMeasurer.h"

using platform::desktop::FontLibrary;
using platform::desktop::TtfTextMeasurer;

class TextMeasure : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fonts_ = new FontLibrary(); }
  static void TearDownTestSuite() {
    delete fonts_;
    fonts_ = nullptr;
  }
  // A fatal failure here keeps the test body from running without fonts.
  void SetUp() override { ASSERT_TRUE(fonts_->ok()) << fonts_->error(); }
  static FontLibrary* fonts_;
};
FontLibrary* TextMeasure::fonts_ = nullptr;

TEST_F(TextMeasure, WidthsFollowTheGlyphsTheSizeAndTheWeight) {
  TtfTextMeasurer m(*fonts_);
  float w28 = m.LineWidth("Velmora Ear Clinic", 28, false);
  EXPECT_GT(w28, 28 * 5);  // more than five ems for 18 characters
  EXPECT_LT(w28, 28 * 14);
  // Widths scale with the size, so advances must not be rounded to whole pixels.
  EXPECT_NEAR(m.LineWidth("Velmora Ear Clinic", 56, false), 2 * w28, 0.01f);
  EXPECT_GT(m.LineWidth("Velmora Ear Clinic", 28, true), w28);
  // Fails for a fixed-width font, where both strings would be equally wide.
  EXPECT_GT(m.LineWidth("WWWW", 28, false), 2 * m.LineWidth("iiii", 28, false));
  EXPECT_EQ(m.LineWidth("", 28, false), 0);
  // A no-break space is as wide as a space.
  EXPECT_NEAR(m.LineWidth("Step\u00a01", 28, false), m.LineWidth("Step 1", 28, false), 0.01f);
  // DejaVu's lines are a little over one em apart.
  EXPECT_GT(m.LineHeight(28, false), 28 * 1.05f);
  EXPECT_LT(m.LineHeight(28, false), 28 * 1.4f);
}

TEST_F(TextMeasure, LabelsWrapToTheirRectAndKeepNoBreakSpacesTogether) {
  engine::TestHost host;
  TtfTextMeasurer measurer(*fonts_);
  host.engine().events().set_textMeasurer(&measurer);
  engine::RectTransform& rt = engine::RectTransform::Create("Label");
  rt.sizeDelta = {150, 200};
  engine::Text& text = rt.gameObject().AddComponent<engine::Text>();
  text.fontSize = 24;
  text.text = "Step\u00a01 of\u00a03 and then the next ear";
  engine::TextLayout layout = text.Layout();
  // With a single line the checks below would say nothing about wrapping.
  ASSERT_GE(layout.lines.size(), 2u);
  for (const engine::TextLine& line : layout.lines) {
    EXPECT_LE(line.width, 150.0f + 0.01f) << line.text;
    EXPECT_NE(line.text, "1") << "broke at a no-break space";
    // A break at the no-break space would put the number first on the next line.
    EXPECT_NE(line.text.rfind("1", 0), 0u) << line.text;
    EXPECT_NE(line.text.rfind("3", 0), 0u) << line.text;
  }
  EXPECT_NEAR(layout.lineHeight, measurer.LineHeight(24, false), 0.01f);
  // The measurer is destroyed before the host, which was declared first, so its pointer is taken
  // out here.
  host.engine().events().set_textMeasurer(nullptr);
}
