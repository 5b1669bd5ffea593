// Every screen of the game scene, as the scene builders lay it out, at the
// reference phone and at a tall phone with a notch: each button and each
// label lies inside the safe area, and each label's text, measured with the
// real font, fits its box at a size a player can read.
//
// The check walks every UI element of the loaded scene, shown or hidden,
// so a screen that only appears later (clear, roulette, reveals, room
// screens, dialogs) is checked where its builder put it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/desktop/render/FontLibrary.h"
#include "platform/desktop/render/TtfTextMeasurer.h"
#include "sdk/ads/ui/PreAdsDialog.h"
#include "tests/game/GameSceneFixture.h"

namespace {

struct PhoneForLayout {
  const char* name;
  int width, height;
  float dpi;
  engine::Rect safeArea;  // pixels from the bottom-left
};

// The reference window, and a 20:9 phone with a camera notch at the top and
// a gesture bar at the bottom.
const PhoneForLayout kLayoutPhones[] = {
    {"Reference540x960", 540, 960, 320, {0, 0, 540, 960}},
    {"TallPhone1080x2400", 1080, 2400, 420, {0, 66, 1080, 2400 - 66 - 132}},
};

/// Smallest font a label may have on screen, in canvas units (a canvas unit
/// is one pixel of the 540 × 960 reference).
constexpr float kSmallestReadableFont = 14.0f;
constexpr float kLayoutSlack = 0.5f;

std::string LayoutPathOf(const engine::GameObject& go) {
  std::string path = go.name();
  for (engine::Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

bool LayoutInside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x >= outer.x - kLayoutSlack && inner.y >= outer.y - kLayoutSlack &&
         inner.x + inner.width <= outer.x + outer.width + kLayoutSlack &&
         inner.y + inner.height <= outer.y + outer.height + kLayoutSlack;
}

std::string LayoutRectText(const engine::Rect& r) {
  std::ostringstream out;
  out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
  return out.str();
}

bool LayoutBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c == ' ' || c == '\n' || c == '\t'; });
}

class ScreenLayoutTest : public gametest::GameSceneFixture, public ::testing::WithParamInterface<PhoneForLayout> {
 protected:
  static void SetUpTestSuite() { layoutFonts_ = new platform::desktop::FontLibrary(); }
  static void TearDownTestSuite() {
    delete layoutFonts_;
    layoutFonts_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(layoutFonts_->ok()) << layoutFonts_->error();
    measurer_ = std::make_unique<platform::desktop::TtfTextMeasurer>(*layoutFonts_);
    host.engine().events().set_textMeasurer(measurer_.get());
    const PhoneForLayout& phone = GetParam();
    engine::ScreenState& screen = host.engine().screen();
    screen.Resize(phone.width, phone.height);
    screen.dpi = phone.dpi;
    screen.safeArea = phone.safeArea;
    SetStageNum(3);  // past the first stage the start screen offers the room and skin screens
    LoadGame();
    ASSERT_TRUE(StepToStartButton());
    ASSERT_TRUE(StartStage());  // the HUD's step circles get their tools
    host.StepSeconds(4.0);      // and the skip button slides in
    // The ad manager's pre-ads dialog, as it shows before an interstitial.
    preAds = Tidekit::Ads::UI::PreAdsDialog::Build(nullptr).GetComponent<Tidekit::Ads::UI::PreAdsDialog>();
    preAds->Show();
    host.Step();
  }
  void TearDown() override { host.engine().events().set_textMeasurer(nullptr); }

  /// The UI elements on a screen-space canvas that a player reads or taps.
  std::vector<engine::RectTransform*> ReadOrTapped() {
    std::vector<engine::RectTransform*> out;
    for (const auto& go : host.engine().objects()) {
      auto* rt = go->GetComponent<engine::RectTransform>();
      if (!rt || !rt->canvas() || go->GetComponent<engine::Canvas>()) continue;
      const auto* text = go->GetComponent<engine::Text>();
      if (go->GetComponent<engine::Button>() || (text && !LayoutBlank(text->text))) out.push_back(rt);
    }
    return out;
  }

  Tidekit::Ads::UI::PreAdsDialog* preAds = nullptr;
  static platform::desktop::FontLibrary* layoutFonts_;
  std::unique_ptr<platform::desktop::TtfTextMeasurer> measurer_;
};
platform::desktop::FontLibrary* ScreenLayoutTest::layoutFonts_ = nullptr;

TEST_P(ScreenLayoutTest, ButtonsAndLabelsLieInsideTheSafeArea) {
  const engine::Rect safe = engine::Screen::safeArea();
  const auto elements = ReadOrTapped();
  ASSERT_GT(elements.size(), 50u) << "the screens were not built";
  for (engine::RectTransform* rt : elements) {
    const engine::Rect r = rt->screenRect();
    EXPECT_TRUE(LayoutInside(r, safe)) << LayoutPathOf(rt->gameObject()) << " at " << LayoutRectText(r)
                                       << " leaves the safe area " << LayoutRectText(safe);
  }
}

TEST_P(ScreenLayoutTest, LabelsFitTheirBoxesAtAReadableSize) {
  for (engine::RectTransform* rt : ReadOrTapped()) {
    const auto* text = rt->gameObject().GetComponent<engine::Text>();
    if (!text || LayoutBlank(text->text)) continue;
    SCOPED_TRACE(LayoutPathOf(rt->gameObject()) + " \"" + text->text + "\"");
    const engine::Rect box = rt->rect();
    const engine::TextLayout layout = text->Layout(box);
    float widest = 0;
    for (const engine::TextLine& line : layout.lines) widest = std::max(widest, line.width);
    EXPECT_LE(widest, box.width + kLayoutSlack) << "runs past its box's sides";
    EXPECT_LE(layout.size.y, box.height + kLayoutSlack) << "runs past its box's top or bottom";
    // The label's size on the canvas: its font times every scale above it.
    engine::Canvas* canvas = rt->canvas();
    const float unitsPerBoxUnit = rt->screenRect().height / std::max(box.height, 1e-3f) / canvas->scaleFactor();
    EXPECT_GE(text->fontSize * unitsPerBoxUnit, kSmallestReadableFont) << "too small to read";
  }
}

TEST_P(ScreenLayoutTest, ThePreAdsDialogSaysWhatIsComingAndCanBeClosed) {
  ASSERT_NE(preAds, nullptr);
  EXPECT_EQ(preAds->titleLabel->text, "Ad starting soon");
  EXPECT_EQ(preAds->messageLabel->text, "Ads keep the game free. Thank you!");
  ASSERT_NE(preAds->closeButton.get(), nullptr);
  EXPECT_NE(preAds->closeButton->GetComponent<engine::Button>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenLayoutTest, ::testing::ValuesIn(kLayoutPhones),
                         [](const ::testing::TestParamInfo<PhoneForLayout>& test) { return test.param.name; });

}  // namespace
