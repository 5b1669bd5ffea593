/*
 * Checks where rect transforms land on screen, comparing the pixel rectangle they report with
 * hand-worked numbers. Each test creates a TestHost first, then a canvas, then the rects beneath
 * it. Three tests share a panel at a known place on a canvas where one unit is one pixel; the
 * other two build their own canvas and vary the screen size or its safe area.
 */
#include <gtest/gtest.h>

#include "engine/app/Screen.h"
#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

using namespace engine;

namespace {

// Failures are reported at the lines in here, so looping callers name the running case with
// SCOPED_TRACE.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

struct UiScene {
  Canvas& canvas;
  RectTransform& panel;
};

// A canvas in pixel units with a 200×100 panel whose bottom-left is at (100, 200).
UiScene PixelCanvasWithPanel() {
  auto& root = GameObject::Create("Canvas");
  auto& canvas = root.AddComponent<Canvas>();
  canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
  auto& panel = RectTransform::Create("Panel", &root.transform());
  // With anchors and pivot at zero, anchoredPosition is the bottom-left corner itself, and
  // sizeDelta is the full size because the anchors span nothing.
  panel.anchorMin = panel.anchorMax = {0, 0};
  panel.pivot = {0, 0};
  panel.anchoredPosition = {100, 200};
  panel.sizeDelta = {200, 100};
  return {canvas, panel};
}

}  // namespace

TEST(UiLayout, AnchorsPivotAndOffsetsPlaceAChildInItsParent) {
  TestHost host;
  auto ui = PixelCanvasWithPanel();
  ExpectRect(ui.panel.screenRect(), 100, 200, 200, 100);

  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchored, size;
    Rect expected;  // screen pixels
  };
  // The size is the anchors' span plus sizeDelta; the pivot lands at the anchor point plus
  // anchoredPosition. In the top-right case the anchor point is (300, 300), the offset takes the
  // pivot to (290, 295), and subtracting the 40 by 30 size gives (250, 265).
  const Case cases[] = {
      {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {175, 240, 50, 20}},
      {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -5}, {40, 30}, {250, 265, 40, 30}},
      {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 205, 180, 90}},
      {"stretched across, fixed height at the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 30}, {100, 208, 200, 30}},
      {"pivot off-centre moves the box, not the anchor",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 1},
       {0, 0},
       {60, 40},
       {200, 210, 60, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& child = RectTransform::Create("Child", &ui.panel.transform());
    child.anchorMin = c.anchorMin;
    child.anchorMax = c.anchorMax;
    child.pivot = c.pivot;
    child.anchoredPosition = c.anchored;
    child.sizeDelta = c.size;
    ExpectRect(child.screenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    Vector2 local;
    ASSERT_TRUE(child.ScreenPointToLocal(c.expected.center(), local));
    EXPECT_TRUE(child.ContainsScreenPoint(c.expected.center()));
    EXPECT_FALSE(child.ContainsScreenPoint({c.expected.x - 1, c.expected.y - 1}));
  }
}

TEST(UiLayout, TransformScaleRotationAndOffsetApplyAboutThePivot) {
  TestHost host;
  auto ui = PixelCanvasWithPanel();
  auto& child = RectTransform::Create("Child", &ui.panel.transform());
  child.sizeDelta = {40, 20};  // centred on the panel's centre (200, 250)
  // The centre stays at (200, 250) while the box becomes 80 by 10, so its corner is (200 - 40, 250
  // - 5).
  child.transform().set_localScale({2, 0.5f, 1});
  ExpectRect(child.screenRect(), 160, 245, 80, 10);
  child.transform().set_localScale({1, 1, 1});
  child.transform().set_localEulerAngles({0, 0, 90});
  ExpectRect(child.screenRect(), 190, 230, 20, 40);
  Vector2 corners[4];
  child.GetWorldCorners(corners);
  // Bottom-left of the unturned box (-20, -10) turned a quarter anticlockwise.
  EXPECT_NEAR(corners[0].x, 210, 1e-3f);
  EXPECT_NEAR(corners[0].y, 230, 1e-3f);
  child.transform().set_localEulerAngles({0, 0, 0});
  child.transform().set_localPosition({5, -5, 0});  // adds to anchoredPosition
  ExpectRect(child.screenRect(), 185, 235, 40, 20);
}

TEST(UiLayout, ScalerKeepsTheLayoutAtOtherScreenSizes) {
  struct Case {
    int w, h;
    float match;
    float scale;
  };
  // Scale 1 belongs to 540 by 960, so a 1080 by 960 screen has the ratios 2 by width and 1 by
  // height. The even blend is 2^0.5 * 1^0.5 = 1.414, where a plain average would give 1.5.
  const Case cases[] = {
      {540, 960, 0.5f, 1.0f},         {1080, 1920, 0.5f, 2.0f}, {1080, 960, 0.0f, 2.0f},  // width decides
      {1080, 960, 1.0f, 1.0f},                                                            // height decides
      {1080, 960, 0.5f, 1.41421356f},                                                     // geometric blend
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
    TestHost::Options options;
    options.screenWidth = c.w;
    options.screenHeight = c.h;
    TestHost host(options);
    auto& root = GameObject::Create("Canvas");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
    // A button 100 units from the bottom-right corner keeps its place relative to the screen.
    auto& button = RectTransform::Create("Button", &root.transform());
    button.anchorMin = button.anchorMax = {1, 0};
    button.pivot = {1, 0};
    button.anchoredPosition = {-100, 100};
    button.sizeDelta = {120, 60};
    // The left edge lies 100 + 120 = 220 units from the screen's right. At scale 2 on a 1080 wide
    // screen that is x = 640.
    ExpectRect(button.screenRect(), c.w - 220 * c.scale, 100 * c.scale, 120 * c.scale, 60 * c.scale);
    // The canvas rect is the screen in canvas units.
    auto& rt = root.AddComponent<RectTransform>();
    EXPECT_NEAR(rt.rect().width, c.w / c.scale, 1e-2f);
  }
}

TEST(UiLayout, OffsetsAndSizeHelpersKeepTheOtherEdges) {
  TestHost host;
  auto ui = PixelCanvasWithPanel();
  auto& child = RectTransform::Create("Child", &ui.panel.transform());
  child.Stretch();
  // The offsets move the stretched corners: left 110, bottom 220, right 300 - 30 = 270, top 300 -
  // 40 = 260.
  child.set_offsetMin({10, 20});
  child.set_offsetMax({-30, -40});
  ExpectRect(child.screenRect(), 110, 220, 160, 40);
  // Axis 0 is the width. The anchors still span the panel's 200, yet the total must come to 50.
  child.SetSizeWithCurrentAnchors(0, 50);
  EXPECT_NEAR(child.rect().width, 50, 1e-4f);
}

TEST(UiLayout, SafeAreaClampsTheRememberedAnchorsIntoTheSafeRectAndFollowsChanges) {
  TestHost host;
  host.engine().screen().safeArea = {0, 40, 540, 860};  // notch on top, bar below
  auto& root = GameObject::Create("Canvas");
  root.AddComponent<Canvas>();
  auto& area = RectTransform::Create("SafeArea", &root.transform());
  area.Stretch();
  area.gameObject().AddComponent<SafeArea>();
  auto& banner = RectTransform::Create("TopBanner", &root.transform());
  // Both y anchors lie above the safe top, 900 / 960 = 0.9375, so both are clamped to it; x is
  // already inside.
  banner.anchorMin = {0.25f, 0.98f};
  banner.anchorMax = {0.75f, 1.0f};
  banner.gameObject().AddComponent<SafeArea>();
  host.Step();
  ExpectRect(area.screenRect(), 0, 40, 540, 860);
  EXPECT_NEAR(banner.anchorMin.y, 900.0f / 960.0f, 1e-5f);
  EXPECT_NEAR(banner.anchorMax.y, 900.0f / 960.0f, 1e-5f);
  EXPECT_NEAR(banner.anchorMin.x, 0.25f, 1e-6f);

  // Getting 0.98 back needs the anchors the banner started with; clamping its current ones again
  // would leave 0.9375.
  host.engine().screen().safeArea = {0, 0, 540, 960};
  host.Step();
  ExpectRect(area.screenRect(), 0, 0, 540, 960);
  // Back to its own anchors once the whole screen is safe.
  EXPECT_NEAR(banner.anchorMin.y, 0.98f, 1e-6f);
}
