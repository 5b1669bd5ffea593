/*
 * Builds a tool skin picker: an open button, a bottom panel with a button for each tool entry and
 * each skin slot, and 3D display models placed in front of the main camera. The models come first,
 * because the tool buttons take their icon colours from the models' meshes. The SkinSettingUI
 * component ties the parts together: it holds the models, backdrop, panel and buttons, and the
 * taps on them call its methods. A separate builder makes a small upgrade panel with its own
 * component.
 */
#include "game/scene/screens/SkinSettingScreenBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/WeakCall.h"
#include "engine/physics/CapsuleCollider.h"  // LaserTherapyTool.h uses it inline
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/ButtonSelectTool.h"
#include "game/progression/ButtonSkin.h"
#include "game/progression/SkinSettingObject.h"
#include "game/progression/SkinSettingUI.h"
#include "game/progression/SkinUpgradeUI.h"
#include "game/scene/RoomBuilderParts.h"
#include "game/scene/SceneContext.h"
#include "game/scene/ToolSkins.h"
#include "game/scene/screens/RoomScreenKit.h"
#include "game/tools/BugTweezers.h"
#include "game/tools/CottonSwab.h"
#include "game/tools/Disinfect.h"
#include "game/tools/DrillTool.h"
#include "game/tools/EarHairCutter.h"
#include "game/tools/LaserTherapyTool.h"
#include "game/ui/Palette.h"

namespace Velmora {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
namespace Kit = RoomScreenKit;

namespace {

/// Largest extent of a display model: it fits across the portrait view
/// above the panel.
constexpr float kSkinModelSize = 1.9f;

// Creates one tool with its skins under `holder`, then scales and centres it so that its largest
// side equals kSkinModelSize. The bounds are measured in the world but written back as local scale
// and position, so `holder` must stand unrotated at the origin during the call. The rotation is
// set before measuring because it changes the box. The model is returned inactive.
template <class Tool>
Tool& SkinDisplayModel(Transform& holder, const char* name, void (*buildSkins)(Tool&), Vector3 euler) {
  GameObject& go = GameObject::Create(name, &holder);
  go.transform().set_localEulerAngles(euler);
  auto& tool = go.AddComponent<Tool>();
  buildSkins(tool);
  // Scale and centre the model on the holder (at the origin while it is
  // built), whatever size the tool has in the ear.
  engine::Bounds box;
  // Lets the first renderer replace the default box, so that the box's initial value cannot
  // stretch the result.
  bool any = false;
  // The box spans the renderers found under the whole tool, not those of a single skin, so the
  // tool keeps one scale and centre whichever skin is on.
  for (auto* renderer : go.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    const engine::Bounds b = renderer->bounds();
    if (!any) box = b, any = true;
    box.Encapsulate(b.min), box.Encapsulate(b.max);
  }
  const Vector3 size = box.size();
  const float largest = std::max({size.x, size.y, size.z});
  // A tool with no mesh, or one of almost no size, keeps its own scale, which avoids dividing by
  // zero. Otherwise a largest side of 0.38 gives a scale of 1.9 / 0.38 = 5. The centre is
  // multiplied by the same scale because scaling moves it too: a centre at x 0.1 ends up at 0.5,
  // so the model is shifted by -0.5.
  if (any && largest > 1e-4f) {
    const float scale = kSkinModelSize / largest;
    go.transform().set_localScale(Vector3(scale));
    go.transform().set_localPosition(-box.center() * scale);
  }
  go.SetActive(false);
  return tool;
}

/// The picture of each skin, taken from the colour of the skin's first mesh.
std::vector<SkinIcon> SkinIconsOf(IToolSkin& tool) {
  std::vector<SkinIcon> icons;
  // Adds exactly one icon per skin, even for a null one, so an icon's index matches its skin's
  // index.
  for (auto& skin : tool.GetSkinGameObjests()) {
    // This steel circle is what remains when the skin is null or has no renderer or no material.
    SkinIcon icon{"circle", Palette::Steel};
    if (GameObject* go = skin.get())
      if (auto* renderer = go->GetComponentInChildren<engine::MeshRenderer>(true))
        if (auto material = renderer->sharedMaterial()) icon.color = material->color;
    // Forces the icon to be opaque even when the skin's material is see-through.
    icon.color.a = 1;
    icons.push_back(icon);
  }
  return icons;
}

}  // namespace

SkinSettingUI& SkinSettingScreenBuilder::Build(SceneContext& ctx, Transform& safe) {
  engine::RectTransform& root = Kit::Fill("SkinSettingUI", safe);
  auto& screen = root.gameObject().AddComponent<SkinSettingUI>();

  // The display models and their backdrop stand in front of the room view.
  Transform& cameraT = ctx.Get("MainCamera").transform();
  // The stage is laid out from the camera's position and rotation at this moment, so the camera
  // must already be in place when Build runs.
  RoomBuilderParts::SkinStage stage = RoomBuilderParts::BuildSkinStage(cameraT.position(), cameraT.rotation());
  SkinSettingObject& models = BuildModels(*stage.holder);
  screen._SkinSettingObject = &models;
  screen._SkinSettingUIBG = stage.backdrop;

  BuildOpenButton(screen, root.transform());
  GameObject& panel = BuildPanel(screen, root.transform());
  BuildToolRow(screen, panel.transform(), models);
  // Buttons are added in index order, so entry i of `_ButtonSkins` is the one whose tap calls
  // SetSkin(i).
  for (int i = 0; i < SkinSettingUI::SkinButtonCount; ++i)
    screen._ButtonSkins.emplace_back(&SkinButton(panel.transform(), i, screen));
  // The panel has its own inactive flag besides the root's, so activating the root shows the open
  // button and leaves the panel closed.
  panel.SetActive(false);
  screen._Panel = &panel;
  root.gameObject().SetActive(false);
  return screen;
}

SkinSettingObject& SkinSettingScreenBuilder::BuildModels(GameObject& holder) {
  auto& models = holder.AddComponent<SkinSettingObject>();
  Transform& t = holder.transform();
  // Saves the holder's pose and moves it to the origin while the models are built, as
  // SkinDisplayModel needs. Left at, say, z = 3, the holder's offset would be measured as part of
  // each model's centre and push the model off the stage.
  const Vector3 placed = t.position();
  const engine::Quaternion turned = t.rotation();
  t.set_position(Vector3(0));
  t.set_rotation(engine::math::Identity());
  // Each model lies across the view, tip to the right, turned a little so
  // it reads as a solid.
  const Vector3 pose{-20, 35, 80};
  // The six models share one pose and all end up centred on the holder. Each is inactive when it
  // comes back, so they do not show on top of each other.
  models.CottonSwab = &SkinDisplayModel<CottonSwab>(t, "ModelCottonSwab", ToolSkins::BuildCottonSwabSkins, pose);
  models.LaserTherapyTool = &SkinDisplayModel<LaserTherapyTool>(t, "ModelLaser", ToolSkins::BuildLaserSkins, pose);
  models.EarHairCutter = &SkinDisplayModel<EarHairCutter>(t, "ModelCutter", ToolSkins::BuildCutterSkins, pose);
  models.DrillTool = &SkinDisplayModel<DrillTool>(t, "ModelDrill", ToolSkins::BuildDrillSkins, pose);
  models.BugTweezers = &SkinDisplayModel<BugTweezers>(t, "ModelTweezers", ToolSkins::BuildTweezersSkins, pose);
  models.Disinfect = &SkinDisplayModel<Disinfect>(t, "ModelDisinfect", ToolSkins::BuildDisinfectSkins, pose);
  // The models' positions and rotations are local to the holder, so putting its pose back carries
  // them all to the stage. This has to come after the last model is built.
  t.set_position(placed);
  t.set_rotation(turned);
  return models;
}

void SkinSettingScreenBuilder::BuildOpenButton(SkinSettingUI& screen, Transform& root) {
  Kit::EdgeButton open = Kit::MakeEdgeButton("ButtonOpen", root, {1, 0.36f}, {-80, 0}, {128, 128}, Palette::ButtonBlue);
  Kit::Box("Icon", open.face->transform(), {0.5f, 0.5f}, {0, 14}, {54, 54}, Palette::Sun, "star");
  Kit::Label("Text", open.face->transform(), "SKINS", 24, {0, -38}, {124, 30});
  // The field receives what Tappable returns, not the button's game object as in the room view's
  // screen.
  screen._ButtonOpen = &Kit::Tappable(*open.rect, Kit::Call(screen, &SkinSettingUI::OpenSkinSetting));
}

// The panel at the bottom: the tool's name, the hint of a locked skin and
// the close button.
GameObject& SkinSettingScreenBuilder::BuildPanel(SkinSettingUI& screen, Transform& root) {
  // The anchors stretch the panel along the bottom edge of its parent. With stretched anchors,
  // sizeDelta.x is added to the parent's width: a parent 540 wide gives a panel of 540 - 24 = 516,
  // with 12 free on each side. The height is a fixed 420, starting 12 above the edge.
  engine::RectTransform& panelRect = engine::RectTransform::Create("Panel", &root);
  panelRect.anchorMin = {0, 0};
  panelRect.anchorMax = {1, 0};
  panelRect.pivot = {0.5f, 0};
  panelRect.anchoredPosition = {0, 12};
  panelRect.sizeDelta = {-24, 420};
  Kit::Picture(panelRect, Kit::kPanel, "rounded", true).cornerRadius = 28;
  Transform& panel = panelRect.transform();
  // Positions inside the panel are measured from its centre, so y runs from -210 at the bottom to
  // 210 at the top.
  screen._TextToolName = &Kit::Label("TextToolName", panel, "Swab", 38, {-40, 170}, {360, 50}, Palette::Ink);
  // What a question-mark skin says when tapped.
  engine::Image& hint = Kit::Box("LockedHint", panel, {0.5f, 0.5f}, {0, -184}, {460, 38}, Palette::Ink);
  hint.cornerRadius = 19;
  Kit::Label("Text", hint.transform(), "Clear stages to win this skin!", 22, {0, 0}, {440, 34});
  hint.gameObject().SetActive(false);
  screen._LockedHint = &hint.gameObject();
  // "cross": a disc of the button's colour with a white X over it.
  engine::Image& close = Kit::Box("ButtonClose", panel, {0.5f, 0.5f}, {205, 170}, {64, 64}, Palette::Coral, "cross");
  Kit::Tappable(*close.rectTransform(), Kit::Call(screen, &SkinSettingUI::CloseSkinSetting));
  return panelRect.gameObject();
}

// Makes one button per entry of ToolEntries, in that order, and stores each in the screen field
// for its stage type. `models` must already be filled, since each button reads its model's skins
// here.
void SkinSettingScreenBuilder::BuildToolRow(SkinSettingUI& screen, Transform& panel, SkinSettingObject& models) {
  engine::RectTransform& row = Kit::Element("Tools", panel, {0.5f, 0.5f}, {0, 84}, {516, 90});
  for (size_t i = 0; i < SkinSettingUI::ToolEntries.size(); ++i) {
    const StageType type = SkinSettingUI::ToolEntries[i].stageType;
    ButtonSelectTool& button = ToolButton(row.transform(), static_cast<int>(i), screen, models.Model(type));
    // Pick, None and Coin have no field: an entry of such a type would still get a button, but one
    // that is stored nowhere and does not react to taps. A new tool needs a case both here and in
    // ToolButton.
    switch (type) {
      case StageType::Cotton: screen._ButtonSelectToolCotton = &button; break;
      case StageType::Cutter: screen._ButtonSelectToolCutter = &button; break;
      case StageType::Laser: screen._ButtonSelectToolLeaser = &button; break;
      case StageType::Drill: screen._ButtonSelectToolDrill = &button; break;
      case StageType::BugTweezers: screen._ButtonSelectToolTweezers = &button; break;
      case StageType::Disinfect: screen._ButtonSelectToolDisinfect = &button; break;
      case StageType::Pick:
      case StageType::None:
      case StageType::Coin: break;
    }
  }
}

// `model` may be null; the button then has an empty icon list and a white picture.
ButtonSelectTool& SkinSettingScreenBuilder::ToolButton(Transform& row, int index, SkinSettingUI& screen,
                                                       IToolSkin* model) {
  const auto& entry = SkinSettingUI::ToolEntries[static_cast<size_t>(index)];
  // Centres are 84 apart, so index 0 lies at -210, index 1 at -126 and index 5 at 210. Six buttons
  // are therefore centred in the 516-wide row, and a seventh at 294 would fall outside it.
  const float x = -210.0f + 84.0f * static_cast<float>(index);
  engine::Image& bg = Kit::Box(std::string("ButtonSelectTool") + std::string(ToString(entry.stageType)), row,
                               {0.5f, 0.5f}, {x, 0}, {78, 78}, Palette::Sky);
  auto& button = bg.gameObject().AddComponent<ButtonSelectTool>();
  std::vector<SkinIcon> icons = model ? SkinIconsOf(*model) : std::vector<SkinIcon>{};
  // The tool's picture takes the colour of its first skin. This must be read before `icons` is
  // moved into the button below.
  Kit::Box("Icon", bg.transform(), {0.5f, 0.5f}, {0, 10}, {34, 34}, icons.empty() ? Palette::White : icons[0].color,
           "circle");
  Kit::Label("Name", bg.transform(), std::string(entry.name), 14, {0, -24}, {78, 20});
  // The ring is 10 larger than the 78-wide button, so it shows around the button's edge.
  engine::Image& selected = Kit::Box("Selected", bg.transform(), {0.5f, 0.5f}, {0, 0}, {88, 88}, Palette::Sun, "ring");
  selected.ringThickness = 0.1f;
  selected.gameObject().SetActive(false);
  button._ImageSelected = &selected.gameObject();
  button._ImageIcons = std::move(icons);

  // Stays null for stage types without a select method, and the check below then leaves the button
  // without a tap handler.
  void (SkinSettingUI::*select)() = nullptr;
  switch (entry.stageType) {
    case StageType::Cotton: select = &SkinSettingUI::SelectToolCotton; break;
    case StageType::Cutter: select = &SkinSettingUI::SelectToolCutter; break;
    case StageType::Laser: select = &SkinSettingUI::SelectToolLeaser; break;
    case StageType::Drill: select = &SkinSettingUI::SelectToolDrill; break;
    case StageType::BugTweezers: select = &SkinSettingUI::SelectToolTweezers; break;
    case StageType::Disinfect: select = &SkinSettingUI::SelectToolDisinfect; break;
    case StageType::Pick:
    case StageType::None:
    case StageType::Coin: break;
  }
  if (select) Kit::Tappable(*bg.rectTransform(), Kit::Call(screen, select));
  return button;
}

ButtonSkin& SkinSettingScreenBuilder::SkinButton(Transform& panel, int index, SkinSettingUI& screen) {
  // Indices 0 to 4 fill the upper row from x -176 to 176 in steps of 88. Later ones start again at
  // x -132 in the lower row: index 6 gives -132 + 88 * 1 = -44, with y -128.
  const bool topRow = index < 5;
  const float x = topRow ? -176.0f + 88.0f * index : -132.0f + 88.0f * (index - 5);
  const float y = topRow ? -40.0f : -128.0f;
  engine::Image& bg =
      Kit::Box("ButtonSkin" + std::to_string(index), panel, {0.5f, 0.5f}, {x, y}, {80, 80}, Palette::White);
  auto& button = bg.gameObject().AddComponent<ButtonSkin>();
  Kit::Box("Frame", bg.transform(), {0.5f, 0.5f}, {0, 0}, {80, 80}, Palette::Steel, "ring").ringThickness = 0.04f;
  engine::Image& icon = Kit::Box("Icon", bg.transform(), {0.5f, 0.5f}, {0, 0}, {52, 52}, Palette::Steel, "circle");
  // At 60 across, the question-mark disc is larger than the 52-wide icon, so it covers the icon's
  // whole area when it is switched on.
  engine::Image& hatena = Kit::Box("Hatena", bg.transform(), {0.5f, 0.5f}, {0, 0}, {60, 60}, Kit::kDim, "circle");
  Kit::Label("Mark", hatena.transform(), "?", 40, {0, 0}, {60, 60});
  GameObject& reward = Kit::AdBadge(bg.transform(), "RewardParent", {14, 26});
  // Shrinks the shared ad badge so that it suits a button just 80 wide.
  reward.transform().set_localScale(Vector3(0.6f));
  engine::Image& selected = Kit::Box("Selected", bg.transform(), {0.5f, 0.5f}, {0, 0}, {90, 90}, Palette::Sun, "ring");
  selected.ringThickness = 0.1f;
  // With ring, question mark and badge all off, a new button shows a plain steel icon until its
  // state is set.
  selected.gameObject().SetActive(false);
  hatena.gameObject().SetActive(false);
  reward.SetActive(false);
  button._ImageSelected = &selected.gameObject();
  button._ImageIcon = &icon;
  button._ImageHatena = &hatena.gameObject();
  button._ImageRewardParent = &reward;

  // SetSkin needs an argument, so the tap goes through a lambda instead of a plain method pointer.
  // `index` is captured by value because the parameter is gone by the time the button is tapped.
  Kit::Tappable(*bg.rectTransform(), engine::WeakCall(&screen, [index](SkinSettingUI& s) { s.SetSkin(index); }));
  return button;
}

// Independent of the settings screen: it has its own SkinUpgradeUI component, and the caller gets
// that back to place in the flow. The tap is bound to the inner 240 by 90 button, not to the 300
// by 150 panel around it.
SkinUpgradeUI& SkinSettingScreenBuilder::BuildSkinUpgradePanel(Transform& safe) {
  engine::Image& panel = Kit::Box("SkinUpgradeUI", safe, {0.5f, 0.5f}, {0, 0}, {300, 150}, Kit::kPanel);
  auto& ui = panel.gameObject().AddComponent<SkinUpgradeUI>();
  engine::Image& button = Kit::Box("Button", panel.transform(), {0.5f, 0.5f}, {0, 0}, {240, 90}, Palette::ButtonGreen);
  Kit::Label("Text", button.transform(), "UPGRADE", 30, {0, 0}, {230, 60});
  Kit::Tappable(*button.rectTransform(), Kit::Call(ui, &SkinUpgradeUI::OnTriggerButton));
  ui._Button = &button.gameObject();
  panel.gameObject().SetActive(false);
  return ui;
}

}  // namespace Velmora
