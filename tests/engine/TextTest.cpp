/*
 * Checks how a label breaks its text into lines, places them and reports its size. Layout asks a
 * TextMeasurer for widths and heights, and the first tests plug in one with round numbers so that
 * results can be worked out by hand. The last test uses the default measurer instead. A plugged-in
 * measurer is held by pointer and must be taken out before it goes out of scope.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Every character 10 units wide, lines 20 apart: easy numbers.
struct TenWide final : TextMeasurer {
  // Size and bold are ignored, and the width counts characters and not bytes.
  float LineWidth(std::string_view s, float, bool) const override { return 10.0f * static_cast<float>(Utf8Length(s)); }
  float LineHeight(float, bool) const override { return 20.0f; }
};

std::vector<std::string> LayoutLines(const TextLayout& l) {
  std::vector<std::string> out;
  for (auto& line : l.lines) out.push_back(line.text);
  return out;
}

}  // namespace

TEST(Text, WrapsAtSpacesBreaksLongWordsAndKeepsNewlines) {
  TestHost host;
  TenWide measurer;
  host.engine().events().set_textMeasurer(&measurer);
  auto& text = GameObject::Create("Label").AddComponent<Text>();
  const Rect box{0, 0, 100, 200};  // ten characters a line

  struct Case {
    const char* text;
    bool wrap;
    std::vector<std::string> lines;
  };
  // "Get coins" takes 9 of the 10 places and " x3" would make 12, so the line breaks there and the
  // space is dropped. A word of 16 letters is cut into 10 and 6. Empty text still gives one empty
  // line.
  const std::vector<Case> cases = {
      {"Stage 12", true, {"Stage 12"}},
      {"Get coins x3 now", true, {"Get coins", "x3 now"}},
      {"abcdefghijklmnop", true, {"abcdefghij", "klmnop"}},
      {"one\ntwo three four", true, {"one", "two three", "four"}},
      {"Get coins x3 now", false, {"Get coins x3 now"}},
      {"", true, {""}},
      {"ÉÉÉÉÉÉÉÉÉÉÉÉ", true, {"ÉÉÉÉÉÉÉÉÉÉ", "ÉÉ"}},  // counted by code points
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    text.text = c.text;
    text.wrap = c.wrap;
    EXPECT_EQ(LayoutLines(text.Layout(box)), c.lines);
  }
  // Locals are destroyed in reverse order, so the measurer dies before the host, which would
  // otherwise be left with a dangling pointer.
  host.engine().events().set_textMeasurer(nullptr);
}

TEST(Text, AlignsTheBlockInItsRect) {
  TestHost host;
  TenWide measurer;
  host.engine().events().set_textMeasurer(&measurer);
  auto& text = GameObject::Create("Label").AddComponent<Text>();
  text.text = "abcd";  // 40 wide, 20 tall
  const Rect box{-50, -30, 100, 60};
  struct Case {
    TextAnchor anchor;
    Vector2 at;  // bottom-left of the line box
  };
  // The box spans -50 to 50 across and -30 to 30 up. At the upper left the line's bottom is 30 -
  // 20 = 10; at the lower right its left edge is 50 - 40 = 10.
  const Case cases[] = {
      {TextAnchor::UpperLeft, {-50, 10}},
      {TextAnchor::MiddleCenter, {-20, -10}},
      {TextAnchor::LowerRight, {10, -30}},
  };
  for (const Case& c : cases) {
    text.alignment = c.anchor;
    TextLayout l = text.Layout(box);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_FLOAT_EQ(l.lines[0].position.x, c.at.x);
    EXPECT_FLOAT_EQ(l.lines[0].position.y, c.at.y);
  }
  text.text = "ab\ncd\nef\ngh";
  text.alignment = TextAnchor::UpperLeft;
  text.lineSpacing = 1.5f;
  // Four lines of 20 * 1.5 = 30 need 120 units in a box of 60, yet all are kept until truncation
  // is chosen.
  EXPECT_EQ(text.Layout(box).lines.size(), 4u);
  text.verticalOverflow = VerticalWrapMode::Truncate;
  EXPECT_EQ(text.Layout(box).lines.size(), 2u) << "30-unit lines: two fit in 60";
  EXPECT_FLOAT_EQ(text.preferredWidth(), 20.0f);
  host.engine().events().set_textMeasurer(nullptr);
}

TEST(Text, DefaultMeasurerIsMonospaceAndBoldIsWider) {
  TestHost host;
  auto& text = GameObject::Create("Label").AddComponent<Text>();
  text.text = "Hello";
  text.fontSize = 20;
  // Five characters, each 0.55 of the font size: 55 units.
  EXPECT_FLOAT_EQ(text.preferredWidth(), 5 * 20 * 0.55f);
  text.bold = true;
  EXPECT_GT(text.preferredWidth(), 5 * 20 * 0.55f);
  // The label lays itself out in its own rect.
  auto* rt = text.GetComponent<RectTransform>();
  // Only a Text was added, so the RectTransform must have come with it.
  ASSERT_NE(rt, nullptr);
  rt->sizeDelta = {30, 100};
  text.text = "aa bb cc";
  text.bold = false;
  // A character is 11 wide: "aa" takes 22 of the 30 units and "aa bb" would take 55, so each word
  // gets its own line.
  EXPECT_EQ(text.Layout().lines.size(), 3u);
  // Each line is 24 tall, 1.2 times the font size of 20.
  EXPECT_FLOAT_EQ(text.preferredHeight(), 3 * 24.0f);
}
