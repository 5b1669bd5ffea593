/*
 * Checks which button gets a tap, when a press turns into a click, and how the event system's
 * raycasts keep up with the scene. The helpers build canvases and overlapping buttons whose
 * listeners raise counters held by the test. A test steps the host once after building, sends
 * pointer input or casts rays, and compares the counters or the graphic found. Later changes to
 * the scene are mostly followed by a tap or cast at once, so the answer has to come from the
 * current state.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

struct TapButton {
  Button* button;
  int clicks = 0;
};

Canvas& MakeCanvas(const char* name, int order) {
  auto& go = GameObject::Create(name);
  auto& c = go.AddComponent<Canvas>();
  c.sortingOrder = order;
  return c;
}

// A 200×200 button centred on the 540×960 screen, under `parent`.
Button& MakeButton(Transform& parent, const char* name, int* clicks) {
  auto& rt = RectTransform::Create(name, &parent);
  rt.sizeDelta = {200, 200};
  // The image gives the button its tap area: with raycastTarget off, taps pass the button by, as a
  // test below shows.
  rt.gameObject().AddComponent<Image>();
  auto& b = rt.gameObject().AddComponent<Button>();
  // The listener keeps the bare pointer, so the counter has to live for as long as taps are sent.
  b.onClick.AddListener([clicks] { ++*clicks; });
  return b;
}

// Half of 540×960. A button left where MakeButton puts it covers x 170 to 370 and y 380 to 580, so
// several of them overlap here.
constexpr Vector2 kCentre{270, 480};

}  // namespace

TEST(UiEvents, TheTopMostButtonTakesTheTap) {
  TestHost host;
  int lowCanvas = 0, highCanvas = 0, earlierSibling = 0, laterSibling = 0;
  // Made first but given the larger order, so going by creation order would wrongly send the tap
  // to High.
  auto& low = MakeCanvas("Low", 5);
  auto& high = MakeCanvas("High", 1);
  MakeButton(high.transform(), "InHigh", &highCanvas);
  MakeButton(low.transform(), "Earlier", &earlierSibling);
  MakeButton(low.transform(), "Later", &laterSibling);
  host.Step();
  host.Tap(kCentre);
  EXPECT_EQ(laterSibling, 1) << "higher sortingOrder, then the later sibling, is on top";
  EXPECT_EQ(earlierSibling + highCanvas + lowCanvas, 0);

  // Order 0 is now below High's 1. The test takes no step of its own before the tap, which still
  // has to see the new order.
  low.sortingOrder = 0;
  host.Tap(kCentre);
  EXPECT_EQ(highCanvas, 1);
  EXPECT_EQ(laterSibling, 1);
}

TEST(UiEvents, GroupsDecideWhatCatchesTaps) {
  // A tap reaches one button at most. Both counts at 0 mean that the group stopped the tap without
  // passing it on to Back.
  struct Case {
    const char* name;
    float alpha;
    bool interactable, blocksRaycasts;
    int frontClicks, backClicks;
  };
  const Case cases[] = {
      {"plain group", 1, true, true, 1, 0},
      {"not blocking: the tap goes through", 1, true, false, 0, 1},
      {"not interactable: no click, still blocks", 1, false, true, 0, 0},
      {"fully transparent: takes no taps", 0, true, true, 0, 1},
      {"faint but visible still takes taps", 0.05f, true, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    int front = 0, back = 0;
    auto& canvas = MakeCanvas("Canvas", 0);
    MakeButton(canvas.transform(), "Back", &back);
    // The panel comes after Back among the siblings, so its child Front lies over Back at the same
    // spot. The group sits on the panel and so affects Front alone.
    auto& panel = RectTransform::Create("Panel", &canvas.transform());
    panel.Stretch();
    auto& group = panel.gameObject().AddComponent<CanvasGroup>();
    group.alpha = c.alpha;
    group.interactable = c.interactable;
    group.blocksRaycasts = c.blocksRaycasts;
    MakeButton(panel.transform(), "Front", &front);
    host.Step();
    host.Tap(kCentre);
    EXPECT_EQ(front, c.frontClicks);
    EXPECT_EQ(back, c.backClicks);
  }
}

TEST(UiEvents, ClearImageIsStillATapAreaButRaycastTargetOffIsNot) {
  TestHost host;
  int clicks = 0, behind = 0;
  auto& canvas = MakeCanvas("Canvas", 0);
  MakeButton(canvas.transform(), "Behind", &behind);
  Button& area = MakeButton(canvas.transform(), "TapArea", &clicks);
  auto* image = area.GetComponent<Image>();
  // A clear colour is not the same as a group at alpha 0: the image still catches the tap, where
  // such a group lets it through.
  image->color = Color::Clear();
  host.Step();
  host.Tap(kCentre);
  EXPECT_EQ(clicks, 1);
  image->raycastTarget = false;
  host.Tap(kCentre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(behind, 1);
}

TEST(UiEvents, ClickFiresOnReleaseOverTheSameButtonOnly) {
  TestHost host;
  int a = 0, b = 0;
  auto& canvas = MakeCanvas("Canvas", 0);
  Button& left = MakeButton(canvas.transform(), "Left", &a);
  // The two buttons do not touch: Left covers x 20 to 220 and Right 320 to 520. The point called
  // nowhere lies outside both.
  left.GetComponent<RectTransform>()->anchoredPosition = {-150, 0};
  Button& right = MakeButton(canvas.transform(), "Right", &b);
  right.GetComponent<RectTransform>()->anchoredPosition = {150, 0};
  const Vector2 onLeft{120, 480}, onRight{420, 480}, nowhere{270, 100};
  host.Step();

  // The press gets a step of its own, so press and release fall in different frames and the held
  // state can be read in between.
  host.PointerDown(onLeft);
  host.Step();
  EXPECT_TRUE(left.isPressed());
  EXPECT_EQ(a, 0) << "nothing on press";
  host.PointerMove(onRight);
  host.PointerUp(onRight);
  host.Step();
  EXPECT_EQ(a + b, 0) << "released over another button";
  EXPECT_FALSE(left.isPressed());

  host.PointerDown(onLeft);
  host.Step();
  // The step here makes one whole frame pass with the pointer off the button. The press must
  // survive it for the click to count.
  host.PointerMove(nowhere);
  host.Step();
  host.PointerMove(onLeft);  // back over it before letting go
  host.PointerUp(onLeft);
  host.Step();
  EXPECT_EQ(a, 1);

  host.PointerDown(nowhere);
  host.Step();
  host.PointerMove(onRight);
  host.PointerUp(onRight);
  host.Step();
  EXPECT_EQ(b, 0) << "a press that began elsewhere does not click";

  // Switched off while held: no click.
  host.PointerDown(onRight);
  host.Step();
  // The press was taken while the button was still interactable, so the flag has to count at
  // release as well.
  right.interactable = false;
  host.PointerUp(onRight);
  host.Step();
  EXPECT_EQ(b, 0);
}

TEST(UiEvents, ReportsWhetherThePointerIsOverUI) {
  TestHost host;
  int clicks = 0;
  auto& canvas = MakeCanvas("Canvas", 0);
  auto& label = RectTransform::Create("Label", &canvas.transform());
  // Puts the label's centre at y 480 + 300 = 780, clear of the button, which ends at 580.
  label.anchoredPosition = {0, 300};
  label.gameObject().AddComponent<Image>().raycastTarget = false;
  MakeButton(canvas.transform(), "Button", &clicks);
  host.Step();
  auto& events = host.engine().events();
  host.PointerDown(kCentre);
  host.Step();
  EXPECT_TRUE(events.IsPointerOverUI());
  EXPECT_TRUE(events.pressStartedOverUI());
  host.PointerMove({270, 780});  // over the label, which takes no taps
  host.Step();
  EXPECT_FALSE(events.IsPointerOverUI());
  // IsPointerOverUI follows the pointer, while pressStartedOverUI keeps the answer from the moment
  // of the press, even after the pointer has left the button.
  EXPECT_TRUE(events.pressStartedOverUI());
  host.PointerUp({270, 780});
  host.Step();
  // A new press on an empty corner replaces the remembered answer. The casts below take their own
  // point and do not depend on where the pointer is.
  host.PointerDown({20, 20});
  host.Step();
  EXPECT_FALSE(events.pressStartedOverUI());
  EXPECT_EQ(events.RaycastButton(kCentre)->gameObject().name(), "Button");
  EXPECT_EQ(events.RaycastGraphic({270, 780}), nullptr);
}

TEST(UiEvents, InactiveOrDisabledPartsTakeNoTaps) {
  TestHost host;
  int front = 0, back = 0;
  auto& canvas = MakeCanvas("Canvas", 0);
  MakeButton(canvas.transform(), "Back", &back);
  Button& top = MakeButton(canvas.transform(), "Front", &front);
  host.Step();
  top.gameObject().SetActive(false);
  host.Tap(kCentre);
  EXPECT_EQ(back, 1);
  // Front is active again, so only the canvas switch can stop the second tap. The sum stays at the
  // 1 that Back got from the first.
  top.gameObject().SetActive(true);
  canvas.set_enabled(false);
  host.Tap(kCentre);
  EXPECT_EQ(front + back, 1) << "a switched-off canvas shows and catches nothing";
}

// Several casts in one frame (rating stars each ask every frame) share one
// layout; a change to the scene between them is seen by the next cast.
TEST(UiEvents, CastsOfOneFrameShareOneLayoutUntilTheSceneChanges) {
  TestHost host;
  int clicks = 0;
  auto& canvas = MakeCanvas("Canvas", 0);
  Button& button = MakeButton(canvas.transform(), "Button", &clicks);
  host.Step();
  auto& events = host.engine().events();
  // Layouts are counted from here, since earlier steps may have added to the total.
  const long long before = events.raycastLayouts();
  Graphic* image = events.RaycastGraphic(kCentre);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(events.RaycastGraphic(kCentre), image);
  // A cast that hits nothing uses the shared layout too, and so does RaycastButton.
  EXPECT_EQ(events.RaycastGraphic({20, 20}), nullptr);
  EXPECT_EQ(events.RaycastButton(kCentre), &button);
  EXPECT_EQ(events.raycastLayouts(), before + 1) << "four casts, one layout";

  const Vector2 left{70, 480};
  // Moves the button's centre from x 270 to 70. It now ends at x 170, so the old centre misses and
  // the point at 70 hits.
  button.transform().set_localPosition({-200, 0, 0});
  EXPECT_EQ(events.RaycastGraphic(kCentre), nullptr) << "moved away in this frame";
  EXPECT_EQ(events.RaycastGraphic(left), image);
  auto& cover = RectTransform::Create("Cover", &canvas.transform());
  cover.sizeDelta = {540, 960};
  Graphic& coverImage = cover.gameObject().AddComponent<Image>();
  EXPECT_EQ(events.RaycastGraphic(left), &coverImage) << "a graphic made on top";
  cover.gameObject().SetActive(false);
  EXPECT_EQ(events.RaycastGraphic(left), image) << "and hidden again";
  // Three layouts more: one for the move, shared by two casts, one for the cover and one for
  // hiding it. Creating, sizing and giving the cover its image cost a single layout, as no cast
  // came between.
  EXPECT_EQ(events.raycastLayouts(), before + 4);

  Destroy(button.gameObject());
  host.Step();
  EXPECT_EQ(events.RaycastGraphic(left), nullptr) << "a destroyed graphic is never answered";
  EXPECT_EQ(events.RaycastGraphic(left), nullptr);
  // The removal costs one layout, and the second miss reuses it.
  EXPECT_EQ(events.raycastLayouts(), before + 5);
}

// Canvases of equal sortingOrder draw (and take taps) in hierarchy order,
// wherever they sit in the tree, and follow it when it changes.
TEST(UiEvents, CanvasesOfOneOrderFollowTheHierarchyAsItChanges) {
  TestHost host;
  auto& holderA = GameObject::Create("HolderA");
  auto& second = MakeCanvas("Second", 0);  // a root made before the first canvas
  auto& first = MakeCanvas("First", 0);
  // The tree now reads HolderA with First inside, then Second. First was made last, so creation
  // order would put A on top, but tree order puts B there.
  first.transform().SetParent(&holderA.transform(), false);  // under the earlier root
  int a = 0, b = 0;
  MakeButton(first.transform(), "A", &a);
  MakeButton(second.transform(), "B", &b);
  host.Step();
  host.Tap(kCentre);
  EXPECT_EQ(b, 1) << "the canvas under the later root is on top";
  auto& holderC = GameObject::Create("HolderC");
  // HolderC is the newest root, so the order becomes HolderA, Second, HolderC, and First moves
  // from the bottom to the top.
  first.transform().SetParent(&holderC.transform(), false);
  host.Tap(kCentre);
  EXPECT_EQ(a, 1) << "moved under a later root, it comes on top";
  holderC.SetActive(false);
  host.Tap(kCentre);
  EXPECT_EQ(b, 2) << "a canvas under an inactive object shows nothing";
}
