/*
 * Assembles the HUD's progress display as a tree of UI objects and wires the parts into one
 * StageProgressUI component. Build adds that component first, then passes it down through the
 * layout builders, which store what they create in its fields and lists. Both layouts share one
 * root and neither is switched off here; only the root is. MakePlayCircle and MakeEarMarker build
 * the repeated pieces, and the images added directly in this code ignore raycasts, so they take no
 * touches.
 */
#include "game/scene/screens/StageProgressBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/ui/Palette.h"
#include "game/ui/StageProgressUI.h"
#include "game/ui/UiKit.h"

namespace Velmora {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using namespace UiKit;

StageProgressUI& StageProgressBuilder::Build(Transform& hud) {
  GameObject& root = Node("StageProgressUI", hud, kTop, {0, -150}, {520, 150});
  auto& progress = root.AddComponent<StageProgressUI>();
  BuildSingleStage(progress, root.transform());
  BuildMultiStage(progress, root.transform());
  root.SetActive(false);
  return progress;
}

// One ear: three circles on a bar.
void StageProgressBuilder::BuildSingleStage(StageProgressUI& progress, Transform& root) {
  GameObject& single = Fill("SingleStage", root);
  progress.SingleStage = &single;
  // The frame is 8 units larger than the bar both ways, 256 by 24 against 248 by 16, which leaves
  // a rim of 4 on each side.
  GameObject& frame = Node("PlayBarFrame", single.transform(), kCenter, {0, 0}, {256, 24});
  AddImage(frame, WithAlpha(Palette::Ink, 0.25f), "rounded", 12).raycastTarget = false;
  progress.PlayBarFrame = &frame;
  BarParts bar = MakeBar("PlayBar", single.transform(), kCenter, {0, 0}, {248, 16}, kTrack, Palette::ButtonGreen);
  progress.PlayBar = bar.fill;
  // The circles sit on the ends and the middle of the bar: it is 248 wide, so its ends lie at -124
  // and 124. If the bar's width changes, these offsets must follow.
  progress.PlayCircle1 = &MakePlayCircle("PlayCircle1", single.transform(), {-124, 0}, 100);
  progress.PlayCircle2 = &MakePlayCircle("PlayCircle2", single.transform(), {0, 0}, 100);
  progress.PlayCircle3 = &MakePlayCircle("PlayCircle3", single.transform(), {124, 0}, 100);
  for (auto* c : {progress.PlayCircle1.get(), progress.PlayCircle2.get(), progress.PlayCircle3.get()})
    c->SetDefaultSize();
}

// A group: ear markers above one row of circles for all the steps.
void StageProgressBuilder::BuildMultiStage(StageProgressUI& progress, Transform& root) {
  GameObject& multi = Fill("MultiStage", root);
  progress.MultiStage = &multi;
  progress.MultiStageCircle1 = &MakeEarMarker("MultiStageCircle1", multi.transform(), {-70, 50});
  progress.MultiStageCircle2 = &MakeEarMarker("MultiStageCircle2", multi.transform(), {0, 50});
  progress.MultiStageCircle3 = &MakeEarMarker("MultiStageCircle3", multi.transform(), {70, 50});
  // Bars and rows share one frame, so a bar can be laid between its circles.
  GameObject& rowsFrame = Node("Rows", multi.transform(), kCenter, {0, -20}, {520, 90});
  BuildMultiStageBars(progress, rowsFrame.transform());
  BuildPlayCircleRows(progress, rowsFrame.transform());
}

// All three bars are created on the same spot, at the centre of the frame, each as a dim
// background with a green fill of equal size that starts empty. Their places between the circles
// are not set here.
void StageProgressBuilder::BuildMultiStageBars(StageProgressUI& progress, Transform& rowsFrame) {
  GameObject& bars = Fill("MultiStageBars", rowsFrame);
  for (int k = 0; k < 3; ++k) {
    GameObject& barGo = Fill("MultiStageBar" + std::to_string(k + 1), bars.transform());
    auto& b = barGo.AddComponent<MultiStageBar>();
    GameObject& bg = Node("ImageBarBG", barGo.transform(), kCenter, {0, 0}, {60, 40});
    b.ImageBarBG = &AddImage(bg, WithAlpha(Palette::Ink, 0.25f), "rounded", 20);
    GameObject& fill = Node("ImageBar", barGo.transform(), kCenter, {0, 0}, {60, 40});
    b.ImageBar = &AddImage(fill, Palette::ButtonGreen, "rounded", 20);
    b.ImageBar->fillMethod = engine::ImageFillMethod::Horizontal;
    b.ImageBar->fillAmount = 0;
    b.ImageBarBG->raycastTarget = b.ImageBar->raycastTarget = false;
    // Names count from 1 and the list from 0: MultiStageBar1 is entry 0.
    progress.MultiStageBars.emplace_back(&b);
  }
}

// Row k holds k + 1 circles (a group has at most 3 ears of 3 steps).
void StageProgressBuilder::BuildPlayCircleRows(StageProgressUI& progress, Transform& rowsFrame) {
  constexpr float kSpacing = 58.0f;
  for (int k = 0; k < 9; ++k) {
    GameObject& rowGo = Fill("PlayCircleRow" + std::to_string(k + 1), rowsFrame);
    auto& row = rowGo.AddComponent<MultiStagePlayCircles>();
    const int n = k + 1;
    for (int i = 0; i < n; ++i) {
      // Centres the row on x = 0. For n = 3 the circles land at -58, 0 and 58, for n = 2 at -29
      // and 29; the centres of the widest row, n = 9, run from -232 to 232.
      const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * kSpacing;
      PlayCircle& c = MakePlayCircle("PlayCircle" + std::to_string(i + 1), rowGo.transform(), {x, 0}, 80);
      c.SetMiniSize();
      row.PlayCircles.emplace_back(&c);
    }
    // Each row is hidden on its own, so that the one matching the step count can be shown alone; n
    // steps need entry n - 1.
    rowGo.SetActive(false);
    progress.PlayCircleRows.emplace_back(&row);
  }
}

PlayCircle& StageProgressBuilder::MakePlayCircle(const std::string& name, Transform& parent, Vector2 position,
                                                 float size) {
  GameObject& go = Node(name, parent, kCenter, position, {size, size});
  auto& circle = go.AddComponent<PlayCircle>();
  GameObject& bg = Fill("IconBG", go.transform());
  // ColorIncomplete is read from the component itself, so the component has to be added before its
  // images.
  circle.ImageIconBG = &AddImage(bg, circle.ColorIncomplete, "circle");
  circle.ImageIconBG->raycastTarget = false;
  // The step's tool, drawn (the renderer knows the tools' icons by name).
  GameObject& icon = Node("Icon", go.transform(), kCenter, {0, 0}, {size * 0.7f, size * 0.7f});
  circle.ImageIcon = &AddImage(icon, Palette::Ink, "cotton");
  circle.ImageIcon->raycastTarget = false;
  // The check hangs at the lower right, 85% across and 15% up, and scales with the circle: 45
  // units for a size of 100, 36 for 80.
  GameObject& check = Node("Check", go.transform(), {0.85f, 0.15f}, {0, 0}, {size * 0.45f, size * 0.45f});
  circle.ImageCheck = &AddImage(check, Palette::ButtonGreen, "check");
  circle.ImageCheck->raycastTarget = false;
  check.SetActive(false);
  return circle;
}

MultiStageCircle& StageProgressBuilder::MakeEarMarker(const std::string& name, Transform& parent, Vector2 position) {
  GameObject& go = Node(name, parent, kCenter, position, {34, 34});
  auto& marker = go.AddComponent<MultiStageCircle>();
  // Image 1 is a halo behind, image 2 the marker, image 3 the filled dot of a done ear.
  GameObject& halo = Node("Circle1", go.transform(), kCenter, {0, 0}, {44, 44});
  // The three layers are concentric: the 44-unit halo shows 5 units beyond the 34-unit body, and
  // the 22-unit dot leaves 6 units of the body visible around it.
  marker.ImageCircle1 = &AddImage(halo, Palette::White, "ring");
  GameObject& body = Fill("Circle2", go.transform());
  marker.ImageCircle2 = &AddImage(body, Palette::White, "circle");
  GameObject& dot = Node("Circle3", go.transform(), kCenter, {0, 0}, {22, 22});
  marker.ImageCircle3 = &AddImage(dot, marker.ColorComplete, "circle");
  for (auto* img : {marker.ImageCircle1.get(), marker.ImageCircle2.get(), marker.ImageCircle3.get()})
    img->raycastTarget = false;
  return marker;
}

}  // namespace Velmora
