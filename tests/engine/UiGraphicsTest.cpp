/*
 * Checks what an image shows and what the renderer is handed. The first tests ask a single image
 * for its filled part, its radial sweep and its fitted rectangle. The later ones build canvas
 * trees and call BuildUiFrame, which fills the caller's vector with layers sorted by order, each
 * holding its graphics from back to front with their final colour. Changes to components must show
 * in the next frame built without a step between; only after Destroy do the tests step first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFrame.h"

using namespace engine;

TEST(UiGraphics, LinearFillsCoverTheFractionFromTheirOrigin) {
  TestHost host;
  auto& img = GameObject::Create("Bar").AddComponent<Image>();
  // The expected rectangle is x, y, width, height as fractions of the image.
  struct Case {
    ImageFillMethod method;
    int origin;
    float amount;
    Rect expected;
  };
  // Origin 1 fills from the far end, so the start is 1 minus the amount: a horizontal 0.25 begins
  // at 0.75, a vertical 0.6 at 0.4. Amounts outside 0 to 1 act as the nearer limit.
  const Case cases[] = {
      {ImageFillMethod::Horizontal, 0, 0.25f, {0, 0, 0.25f, 1}},
      {ImageFillMethod::Horizontal, 1, 0.25f, {0.75f, 0, 0.25f, 1}},
      {ImageFillMethod::Vertical, 0, 0.6f, {0, 0, 1, 0.6f}},
      {ImageFillMethod::Vertical, 1, 0.6f, {0, 0.4f, 1, 0.6f}},
      {ImageFillMethod::Horizontal, 0, 1.7f, {0, 0, 1, 1}},   // clamped
      {ImageFillMethod::Horizontal, 0, -0.5f, {0, 0, 0, 1}},  // clamped
      {ImageFillMethod::None, 0, 0.3f, {0, 0, 1, 1}},         // no fill: whole image
  };
  for (const Case& c : cases) {
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillAmount = c.amount;
    Rect r = img.FilledUnitRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-6f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-6f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-6f);
  }
  img.fillMethod = ImageFillMethod::Horizontal;
  img.fillOrigin = 0;
  // The filled part is now a strip of no width at x 0. The point asked for lies exactly on that
  // edge, so a check that counts the edge as inside would fail here.
  img.fillAmount = 0;
  EXPECT_FALSE(img.IsFilledAt({0.0f, 0.5f})) << "an empty bar shows nothing";
}

TEST(UiGraphics, RadialFillSweepsFromItsOriginInItsDirection) {
  TestHost host;
  auto& img = GameObject::Create("Timer").AddComponent<Image>();
  img.fillMethod = ImageFillMethod::Radial360;
  // A quarter of the circle, so each case covers 90 degrees from its origin.
  img.fillAmount = 0.25f;
  // Points are fractions of the image with y growing upwards; its centre is (0.5, 0.5).
  const Vector2 bottom{0.5f, 0.05f}, left{0.05f, 0.5f}, right{0.95f, 0.5f}, top{0.5f, 0.95f};
  const Vector2 bottomLeft{0.2f, 0.2f}, bottomRight{0.8f, 0.2f};
  struct Case {
    int origin;
    bool clockwise;
    Vector2 inside, outside;
  };
  // The inside point lies in the middle of the expected quarter, away from its edges. From the
  // bottom clockwise the quarter ends at the left, so (0.2, 0.2) is in and its mirror image (0.8,
  // 0.2) is out. Swapping the direction swaps the two.
  const Case cases[] = {
      {0, true, bottomLeft, bottomRight},                                // from the bottom, clockwise: towards the left
      {0, false, bottomRight, bottomLeft}, {1, true, bottomRight, top},  // from the right, clockwise: downwards
      {2, false, {0.2f, 0.8f}, right},  // from the top, anticlockwise: towards the left
      {3, true, {0.2f, 0.8f}, bottom},  // from the left, clockwise: upwards
  };
  for (const Case& c : cases) {
    // Gives each case its own number: origin 1 clockwise is 3, origin 2 anticlockwise is 4.
    SCOPED_TRACE(c.origin * 2 + c.clockwise);
    img.fillOrigin = c.origin;
    img.fillClockwise = c.clockwise;
    EXPECT_TRUE(img.IsFilledAt(c.inside));
    EXPECT_FALSE(img.IsFilledAt(c.outside));
  }
  img.fillOrigin = 0;
  img.fillClockwise = true;
  // Angles start at the right and grow anticlockwise, so the bottom is -90. A clockwise sweep is
  // negative: 0.25 of 360 degrees gives -90, ending at the left.
  auto sweep = img.Radial();
  EXPECT_FLOAT_EQ(sweep.startDegrees, -90);
  EXPECT_FLOAT_EQ(sweep.sweepDegrees, -90);
  img.fillAmount = 1;
  EXPECT_TRUE(img.IsFilledAt(left) && img.IsFilledAt(right) && img.IsFilledAt(top));
}

TEST(UiGraphics, PreserveAspectFitsTheSpriteInsideItsRect) {
  TestHost host;
  auto& img = GameObject::Create("Icon").AddComponent<Image>();
  img.sprite = "circle";
  Rect wide{0, 0, 200, 100};
  Rect r = img.DrawRect(wide);
  EXPECT_EQ(r, wide) << "without preserveAspect the sprite stretches";
  img.preserveAspect = true;
  // The circle is as wide as it is high, so the height of 100 limits it, and the spare 100 of
  // width is split into 50 on each side.
  EXPECT_EQ(img.DrawRect(wide), (Rect{50, 0, 100, 100}));
  img.sprite = "rect";
  // Four times as wide as high: now the width limits it, 200 / 4 = 50 high, with 25 left above and
  // below.
  img.spriteAspect = 4;
  EXPECT_EQ(img.DrawRect(wide), (Rect{0, 25, 200, 50}));
}

TEST(UiGraphics, DrawnColourMultipliesGroupsAndTheButtonTint) {
  TestHost host;
  auto& canvasGo = GameObject::Create("Canvas");
  canvasGo.AddComponent<Canvas>();
  auto& outer = canvasGo.AddComponent<CanvasGroup>();
  outer.alpha = 0.5f;
  auto& panel = RectTransform::Create("Panel", &canvasGo.transform());
  auto& inner = panel.gameObject().AddComponent<CanvasGroup>();
  inner.alpha = 0.5f;
  auto& img = panel.gameObject().AddComponent<Image>();
  img.color = Color(1, 0.5f, 1, 0.8f);
  auto& button = panel.gameObject().AddComponent<Button>();
  button.colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);

  // Both groups count, 0.5 × 0.5 = 0.25, and scale the image's own alpha of 0.8 to 0.2. Groups
  // leave red, green and blue alone.
  Color c = img.drawnColor();
  EXPECT_FLOAT_EQ(c.a, 0.8f * 0.25f);
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  // Calls the handler directly, so no pointer or event system is involved. The pressed colour
  // multiplies the image's own: red 1 becomes 0.5, green 0.5 becomes 0.25.
  button.OnPointerDown();
  EXPECT_FLOAT_EQ(img.drawnColor().r, 0.5f);
  EXPECT_FLOAT_EQ(img.drawnColor().g, 0.25f);
  button.OnPointerUp();

  // Cuts off the outer group but not the inner one itself, so alpha is 0.8 × 0.5 = 0.4.
  inner.ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(img.drawnColor().a, 0.8f * 0.5f);
  button.interactable = false;
  EXPECT_EQ(button.currentTint(), button.colors.disabledColor);

  // The frame the renderer draws carries the same colour.
  std::vector<UiLayer> layers;
  BuildUiFrame(host.engine(), layers);
  ASSERT_EQ(layers.size(), 1u);
  ASSERT_EQ(layers[0].elements.size(), 1u);
  // The button is still not interactable here, so the comparison takes in its disabled tint as
  // well as the group.
  EXPECT_EQ(layers[0].elements[0].color, img.drawnColor());

  // A group at alpha 0 takes its graphics out of the frame.
  inner.alpha = 0;
  // The same vector is filled again, so the old element must go. The canvas keeps its layer even
  // with nothing to draw.
  BuildUiFrame(host.engine(), layers);
  EXPECT_TRUE(layers[0].elements.empty());
}

TEST(UiGraphics, FrameListsLayersByOrderAndGraphicsBackToFront) {
  TestHost host;
  auto make = [](const char* name, int order) {
    auto& go = GameObject::Create(name);
    go.AddComponent<Canvas>().sortingOrder = order;
    for (const char* child : {"A", "B"})
      RectTransform::Create(std::string(name) + child, &go.transform()).gameObject().AddComponent<Image>();
    return &go;
  };
  // Made before Base although it draws later, so layers listed in creation order would fail.
  make("Top", 10);
  auto* base = make("Base", 0);
  // A nested canvas with its own order is a layer of its own.
  auto& popup = RectTransform::Create("Popup", &base->transform());
  auto& nested = popup.gameObject().AddComponent<Canvas>();
  nested.overrideSorting = true;
  nested.sortingOrder = 20;
  // This image belongs to the nested canvas. Base's layer must therefore still hold just its two
  // own images, although the popup is its child.
  popup.gameObject().AddComponent<Image>();
  std::vector<UiLayer> layers;
  BuildUiFrame(host.engine(), layers);
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0].canvas->gameObject().name(), "Base");
  EXPECT_EQ(layers[1].canvas->gameObject().name(), "Top");
  EXPECT_EQ(layers[2].canvas, &nested);
  ASSERT_EQ(layers[0].elements.size(), 2u);
  EXPECT_EQ(layers[0].elements[0].graphic->gameObject().name(), "BaseA");
  EXPECT_EQ(layers[0].elements[1].graphic->gameObject().name(), "BaseB");
}

// The frame keeps the canvases' tree between frames and finds it again after
// each kind of change: an object made or destroyed, a UI component added or
// removed on an object already there, siblings reordered, a button aimed at
// a graphic, a hidden panel shown, objects moved to another parent.
TEST(UiGraphics, TheFrameFollowsEveryChangeToTheUiTree) {
  TestHost host;
  auto& canvasGo = GameObject::Create("Ui");
  canvasGo.AddComponent<Canvas>();
  auto& a = RectTransform::Create("A", &canvasGo.transform());
  auto& imageA = a.gameObject().AddComponent<Image>();
  auto& b = RectTransform::Create("B", &canvasGo.transform());
  b.gameObject().AddComponent<Image>();
  auto& hidden = RectTransform::Create("Hidden", &canvasGo.transform());
  RectTransform::Create("H", &hidden.transform()).gameObject().AddComponent<Image>();
  hidden.gameObject().SetActive(false);
  Image* imageC = nullptr;
  Button* button = nullptr;
  auto frame = [&host] {
    std::vector<UiLayer> layers;
    BuildUiFrame(host.engine(), layers);
    std::vector<std::string> out;
    for (const UiLayer& l : layers)
      for (const UiElement& e : l.elements) {
        char alpha[16];
        std::snprintf(alpha, sizeof alpha, "%.2f", e.color.a);
        out.push_back(e.graphic->gameObject().name() + "@" + alpha + (e.color.r < 1 ? " tinted" : ""));
      }
    return out;
  };
  struct Case {
    const char* change;
    std::function<void()> apply;
    std::vector<std::string> frame;
  };
  // The cases run in order on one scene and each builds on those before it, so they cannot be
  // reordered or dropped alone. The image made in the second case is the one destroyed in the
  // fifth, and the group's 0.5 stays on B to the end.
  const Case cases[] = {
      {"as made", [] {}, {"A@1.00", "B@1.00"}},
      {"an object made with an image",
       [&] { imageC = &RectTransform::Create("C", &canvasGo.transform()).gameObject().AddComponent<Image>(); },
       {"A@1.00", "B@1.00", "C@1.00"}},
      {"a group added to an object that was there",
       [&] { b.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f; },
       {"A@1.00", "B@0.50", "C@1.00"}},
      {"siblings reordered", [&] { b.transform().SetAsFirstSibling(); }, {"B@0.50", "A@1.00", "C@1.00"}},
      {"an image destroyed",
       [&] {
         // Only the image component goes; its object C stays in the tree and must draw nothing.
         Destroy(*imageC);
         host.Step(1);
       },
       {"B@0.50", "A@1.00"}},
      {"a pressed button aimed at an image",
       [&] {
         // The button sits on the canvas object, which has no graphic of its own, so only
         // targetGraphic ties it to A.
         button = &canvasGo.AddComponent<Button>();
         button->targetGraphic = &imageA;
         button->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
         button->OnPointerDown();
       },
       {"B@0.50", "A@1.00 tinted"}},
      {"the button destroyed",
       [&] {
         // The button is destroyed while still pressed, and its tint must not stay behind on A.
         Destroy(*button);
         host.Step(1);
       },
       {"B@0.50", "A@1.00"}},
      {"a hidden panel shown", [&] { hidden.gameObject().SetActive(true); }, {"B@0.50", "A@1.00", "H@1.00"}},
      {"a panel moved under another",
       [&] { hidden.transform().SetParent(&a.transform(), false); },
       {"B@0.50", "A@1.00", "H@1.00"}},
      {"an image moved in after its new siblings",
       [&] { b.transform().SetParent(&a.transform(), false); },
       {"A@1.00", "H@1.00", "B@0.50"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Without this build, a change could be picked up by a first build of the tree, and a missed
    // update would go unnoticed.
    frame();  // the frame before the change, which the tree is kept from
    c.apply();
    // Parents draw before their children and siblings in order. In the last case B becomes A's
    // last child, after Hidden, so the list runs A, H, B.
    EXPECT_EQ(frame(), c.frame);
  }
}
