#include "game/scene/RoomBuilder.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/physics/CapsuleCollider.h"  // LaserTherapyTool.h uses it inline
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ClinicRoom.h"
#include "game/core/GameMaster.h"
#include "game/core/MySoundManager.h"
#include "game/progression/ButtonSelectTool.h"
#include "game/progression/ButtonSkin.h"
#include "game/progression/ButtonUpgradeClinicRoomSkinFloor.h"
#include "game/progression/ClinicRoomColorSetting.h"
#include "game/progression/ClinicRoomSkinFloor.h"
#include "game/progression/ClinicRoomSkinFloorBase.h"
#include "game/progression/ClinicRoomSkinFloorUI.h"
#include "game/progression/ClinicRoomSkins.h"
#include "game/progression/RoomItemUpgradeUI.h"
#include "game/progression/SkinSettingObject.h"
#include "game/progression/SkinSettingUI.h"
#include "game/progression/SkinUpgradeUI.h"
#include "game/scene/RoomBuilderParts.h"
#include "game/scene/SceneContext.h"
#include "game/scene/ToolSkins.h"
#include "game/tools/BugTweezers.h"
#include "game/tools/CottonSwab.h"
#include "game/tools/Disinfect.h"
#include "game/tools/DrillTool.h"
#include "game/tools/EarHairCutter.h"
#include "game/tools/LaserTherapyTool.h"
#include "game/ui/Palette.h"
#include "game/ui/UIManager.h"

namespace Velmora {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// ---- Widgets ----

constexpr Color kPanel{0.98f, 0.99f, 0.99f, 0.96f};
constexpr Color kClear{1, 1, 1, 0};
constexpr Color kDim{0.62f, 0.66f, 0.70f, 1};

/// A UI element anchored at one point of its parent, its centre at `pos`
/// from that point.
engine::RectTransform& Element(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  engine::RectTransform& rect = engine::RectTransform::Create(name, &parent);
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = pos;
  rect.sizeDelta = size;
  return rect;
}

/// An element filling its parent.
engine::RectTransform& Fill(const std::string& name, Transform& parent) {
  engine::RectTransform& rect = engine::RectTransform::Create(name, &parent);
  rect.Stretch();
  return rect;
}

engine::Image& Picture(engine::RectTransform& rect, Color color, const char* sprite = "rounded", bool taps = false) {
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  image.color = color;
  image.sprite = sprite;
  image.raycastTarget = taps;
  return image;
}

engine::Image& Box(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size, Color color,
                   const char* sprite = "rounded") {
  return Picture(Element(name, parent, anchor, pos, size), color, sprite);
}

engine::Text& Label(const std::string& name, Transform& parent, const std::string& text, float fontSize,
                    Vector2 pos, Vector2 size, Color color = Palette::White, bool bold = true) {
  engine::RectTransform& rect = Element(name, parent, {0.5f, 0.5f}, pos, size);
  auto& label = rect.gameObject().AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.bold = bold;
  label.raycastTarget = false;
  return label;
}

/// Makes `rect` a tap area calling `action`.
engine::Button& Tappable(engine::RectTransform& rect, std::function<void()> action) {
  GameObject& go = rect.gameObject();
  if (!go.GetComponent<engine::Graphic>()) Picture(rect, kClear, "rect", true);
  else go.GetComponent<engine::Graphic>()->raycastTarget = true;
  auto& button = go.AddComponent<engine::Button>();
  button.onClick.AddListener([] { MySoundManager::PlayOnce(&MySoundManager::Tap); });
  button.onClick.AddListener(std::move(action));
  return button;
}

/// A button that the screens put flush against a side of the screen: its
/// tap area reaches the edge, its face keeps `kEdgeMargin` clear of it so
/// that rounded screen corners and bezels do not cut it.
constexpr float kEdgeMargin = 16.0f;
struct EdgeButton {
  engine::RectTransform* rect = nullptr;  ///< the positioned tap area
  engine::Image* face = nullptr;
};
EdgeButton MakeEdgeButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 faceSize,
                          Color color) {
  engine::RectTransform& rect = Element(name, parent, anchor, pos, {faceSize.x + 2 * kEdgeMargin, faceSize.y});
  Picture(rect, kClear, "rect", true);
  return {&rect, &Box("Face", rect.transform(), {0.5f, 0.5f}, {0, 0}, faceSize, color)};
}

template <class T, class Fn>
std::function<void()> Call(T& component, Fn method) {
  engine::Ref<T> ref(&component);
  return [ref, method] {
    if (T* c = ref.get()) (c->*method)();
  };
}

/// A small pulsing marker that points at what to tap.
Transform& Hand(Transform& parent, Vector2 anchor, Vector2 pos) {
  engine::Image& star = Box("Hand", parent, anchor, pos, {46, 46}, Palette::Sun, "star");
  return star.transform();
}

/// Coin icon and price side by side.
engine::Text& CoinPrice(Transform& parent, const std::string& name, Vector2 pos) {
  Box("CoinIcon", parent, {0.5f, 0.5f}, pos + Vector2(-44, 0), {34, 34}, Palette::Gold, "coin");
  return Label(name, parent, "0", 28, pos + Vector2(14, 0), {90, 36}, Palette::Ink);
}

GameObject& AdBadge(Transform& parent, const std::string& name, Vector2 pos) {
  engine::Image& badge = Box(name, parent, {0.5f, 0.5f}, pos, {96, 40}, Palette::Sun);
  Label("Text", badge.transform(), "AD", 26, {0, 0}, {90, 36}, Palette::Ink);
  return badge.gameObject();
}

// ---- Display models of the skin settings screen ----

/// Largest extent of a display model: it fits across the portrait view
/// above the panel.
constexpr float kModelSize = 1.9f;

template <class Tool>
Tool& Model(Transform& holder, const char* name, void (*buildSkins)(Tool&), Vector3 euler) {
  GameObject& go = GameObject::Create(name, &holder);
  go.transform().set_localEulerAngles(euler);
  auto& tool = go.AddComponent<Tool>();
  buildSkins(tool);
  // Scale and centre the model on the holder (at the origin while it is
  // built), whatever size the tool has in the ear.
  engine::Bounds box;
  bool any = false;
  for (auto* renderer : go.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    const engine::Bounds b = renderer->bounds();
    if (!any) box = b, any = true;
    box.Encapsulate(b.min), box.Encapsulate(b.max);
  }
  const Vector3 size = box.size();
  const float largest = std::max({size.x, size.y, size.z});
  if (any && largest > 1e-4f) {
    const float scale = kModelSize / largest;
    go.transform().set_localScale(Vector3(scale));
    go.transform().set_localPosition(-box.center() * scale);
  }
  go.SetActive(false);
  return tool;
}

/// The picture of each skin, taken from the colour of the skin's first mesh.
std::vector<SkinIcon> IconsOf(IToolSkin& tool) {
  std::vector<SkinIcon> icons;
  for (auto& skin : tool.GetSkinGameObjests()) {
    SkinIcon icon{"circle", Palette::Steel};
    if (GameObject* go = skin.get())
      if (auto* renderer = go->GetComponentInChildren<engine::MeshRenderer>(true))
        if (auto material = renderer->sharedMaterial()) icon.color = material->color;
    icon.color.a = 1;
    icons.push_back(icon);
  }
  return icons;
}

SkinSettingObject& BuildModels(GameObject& holder) {
  auto& models = holder.AddComponent<SkinSettingObject>();
  Transform& t = holder.transform();
  const Vector3 placed = t.position();
  const engine::Quaternion turned = t.rotation();
  t.set_position(Vector3(0));
  t.set_rotation(engine::math::Identity());
  // Each model lies across the view, tip to the right, turned a little so
  // it reads as a solid.
  const Vector3 pose{-20, 35, 80};
  models.CottonSwab = &Model<CottonSwab>(t, "ModelCottonSwab", ToolSkins::BuildCottonSwabSkins, pose);
  models.LaserTherapyTool = &Model<LaserTherapyTool>(t, "ModelLaser", ToolSkins::BuildLaserSkins, pose);
  models.EarHairCutter = &Model<EarHairCutter>(t, "ModelCutter", ToolSkins::BuildCutterSkins, pose);
  models.DrillTool = &Model<DrillTool>(t, "ModelDrill", ToolSkins::BuildDrillSkins, pose);
  models.BugTweezers = &Model<BugTweezers>(t, "ModelTweezers", ToolSkins::BuildTweezersSkins, pose);
  models.Disinfect = &Model<Disinfect>(t, "ModelDisinfect", ToolSkins::BuildDisinfectSkins, pose);
  t.set_position(placed);
  t.set_rotation(turned);
  return models;
}

// ---- Skin settings screen ----

ButtonSelectTool& ToolButton(Transform& row, const SkinSettingUI::ToolEntry& entry, int index, SkinSettingUI& screen,
                             IToolSkin* model) {
  const float x = -210.0f + 84.0f * static_cast<float>(index);
  engine::Image& bg = Box(std::string("ButtonSelectTool") + std::string(ToString(entry.stageType)), row,
                          {0.5f, 0.5f}, {x, 0}, {78, 78}, Palette::Sky);
  auto& button = bg.gameObject().AddComponent<ButtonSelectTool>();
  std::vector<SkinIcon> icons = model ? IconsOf(*model) : std::vector<SkinIcon>{};
  Box("Icon", bg.transform(), {0.5f, 0.5f}, {0, 10}, {34, 34}, icons.empty() ? Palette::White : icons[0].color,
      "circle");
  Label("Name", bg.transform(), std::string(entry.name), 14, {0, -24}, {78, 20});
  engine::Image& selected = Box("Selected", bg.transform(), {0.5f, 0.5f}, {0, 0}, {88, 88}, Palette::Sun, "ring");
  selected.ringThickness = 0.1f;
  selected.gameObject().SetActive(false);
  button._ImageSelected = &selected.gameObject();
  button._ImageIcons = std::move(icons);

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
  if (select) Tappable(*bg.rectTransform(), Call(screen, select));
  return button;
}

ButtonSkin& SkinButton(Transform& panel, int index, SkinSettingUI& screen) {
  const bool topRow = index < 5;
  const float x = topRow ? -176.0f + 88.0f * index : -132.0f + 88.0f * (index - 5);
  const float y = topRow ? -40.0f : -128.0f;
  engine::Image& bg = Box("ButtonSkin" + std::to_string(index), panel, {0.5f, 0.5f}, {x, y}, {80, 80}, Palette::White);
  auto& button = bg.gameObject().AddComponent<ButtonSkin>();
  Box("Frame", bg.transform(), {0.5f, 0.5f}, {0, 0}, {80, 80}, Palette::Steel, "ring").ringThickness = 0.04f;
  engine::Image& icon = Box("Icon", bg.transform(), {0.5f, 0.5f}, {0, 0}, {52, 52}, Palette::Steel, "circle");
  engine::Image& hatena = Box("Hatena", bg.transform(), {0.5f, 0.5f}, {0, 0}, {60, 60}, kDim, "circle");
  Label("Mark", hatena.transform(), "?", 40, {0, 0}, {60, 60});
  GameObject& reward = AdBadge(bg.transform(), "RewardParent", {14, 26});
  reward.transform().set_localScale(Vector3(0.6f));
  engine::Image& selected = Box("Selected", bg.transform(), {0.5f, 0.5f}, {0, 0}, {90, 90}, Palette::Sun, "ring");
  selected.ringThickness = 0.1f;
  selected.gameObject().SetActive(false);
  hatena.gameObject().SetActive(false);
  reward.SetActive(false);
  button._ImageSelected = &selected.gameObject();
  button._ImageIcon = &icon;
  button._ImageHatena = &hatena.gameObject();
  button._ImageRewardParent = &reward;

  engine::Ref<SkinSettingUI> ref(&screen);
  Tappable(*bg.rectTransform(), [ref, index] {
    if (SkinSettingUI* s = ref.get()) s->SetSkin(index);
  });
  return button;
}

SkinSettingUI& BuildSkinSettingScreen(SceneContext& ctx, Transform& safe) {
  engine::RectTransform& root = Fill("SkinSettingUI", safe);
  auto& screen = root.gameObject().AddComponent<SkinSettingUI>();

  // The display models and their backdrop stand in front of the room view.
  Transform& cameraT = ctx.Get("MainCamera").transform();
  RoomBuilderParts::SkinStage stage =
      RoomBuilderParts::BuildSkinStage(cameraT.position(), cameraT.rotation());
  SkinSettingObject& models = BuildModels(*stage.holder);
  screen._SkinSettingObject = &models;
  screen._SkinSettingUIBG = stage.backdrop;

  EdgeButton open = MakeEdgeButton("ButtonOpen", root.transform(), {1, 0.36f}, {-80, 0}, {128, 128}, Palette::ButtonBlue);
  Box("Icon", open.face->transform(), {0.5f, 0.5f}, {0, 14}, {54, 54}, Palette::Sun, "star");
  Label("Text", open.face->transform(), "SKINS", 24, {0, -38}, {124, 30});
  screen._ButtonOpen = &Tappable(*open.rect, Call(screen, &SkinSettingUI::OpenSkinSetting));

  engine::RectTransform& panelRect = engine::RectTransform::Create("Panel", &root.transform());
  panelRect.anchorMin = {0, 0};
  panelRect.anchorMax = {1, 0};
  panelRect.pivot = {0.5f, 0};
  panelRect.anchoredPosition = {0, 12};
  panelRect.sizeDelta = {-24, 420};
  Picture(panelRect, kPanel, "rounded", true).cornerRadius = 28;
  Transform& panel = panelRect.transform();
  screen._TextToolName = &Label("TextToolName", panel, "Swab", 38, {-40, 170}, {360, 50}, Palette::Ink);
  // What a question-mark skin says when tapped.
  engine::Image& hint = Box("LockedHint", panel, {0.5f, 0.5f}, {0, -184}, {460, 38}, Palette::Ink);
  hint.cornerRadius = 19;
  Label("Text", hint.transform(), "Clear stages to win this skin!", 22, {0, 0}, {440, 34});
  hint.gameObject().SetActive(false);
  screen._LockedHint = &hint.gameObject();
  // "cross": a disc of the button's colour with a white X over it.
  engine::Image& close = Box("ButtonClose", panel, {0.5f, 0.5f}, {205, 170}, {64, 64}, Palette::Coral, "cross");
  Tappable(*close.rectTransform(), Call(screen, &SkinSettingUI::CloseSkinSetting));

  engine::RectTransform& row = Element("Tools", panel, {0.5f, 0.5f}, {0, 84}, {516, 90});
  for (size_t i = 0; i < SkinSettingUI::ToolEntries.size(); ++i) {
    const auto& entry = SkinSettingUI::ToolEntries[i];
    ButtonSelectTool& button = ToolButton(row.transform(), entry, static_cast<int>(i), screen, models.Model(entry.stageType));
    switch (entry.stageType) {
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
  for (int i = 0; i < SkinSettingUI::SkinButtonCount; ++i) screen._ButtonSkins.emplace_back(&SkinButton(panel, i, screen));
  panelRect.gameObject().SetActive(false);
  screen._Panel = &panelRect.gameObject();
  root.gameObject().SetActive(false);
  return screen;
}

SkinUpgradeUI& BuildSkinUpgradePanel(Transform& safe) {
  engine::Image& panel = Box("SkinUpgradeUI", safe, {0.5f, 0.5f}, {0, 0}, {300, 150}, kPanel);
  auto& ui = panel.gameObject().AddComponent<SkinUpgradeUI>();
  engine::Image& button = Box("Button", panel.transform(), {0.5f, 0.5f}, {0, 0}, {240, 90}, Palette::ButtonGreen);
  Label("Text", button.transform(), "UPGRADE", 30, {0, 0}, {230, 60});
  Tappable(*button.rectTransform(), Call(ui, &SkinUpgradeUI::OnTriggerButton));
  ui._Button = &button.gameObject();
  panel.gameObject().SetActive(false);
  return ui;
}

// ---- Room-view screen ----

ButtonUpgradeClinicRoomSkinFloor& UpgradeButton(Transform& parent, float x, ClinicRoomSkinType type,
                                                ClinicRoomSkinFloorBase& floor) {
  engine::RectTransform& rect =
      Element(std::string("ButtonUpgrade") + std::string(ToString(type)), parent, {0.5f, 0}, {x, 140}, {164, 220});
  auto& button = rect.gameObject().AddComponent<ButtonUpgradeClinicRoomSkinFloor>();
  button._ClinicRoomSkinType = type;
  button._ClinicRoomSkinFloorBase = &floor;
  Transform& t = rect.transform();
  engine::Image& off = Box("ImageOff", t, {0.5f, 0.5f}, {0, 0}, {164, 220}, kDim);
  engine::Image& on = Box("ImageOn", t, {0.5f, 0.5f}, {0, 0}, {164, 220}, Palette::ButtonGreen);
  off.cornerRadius = on.cornerRadius = 22;
  button._ImageOff = &off.gameObject();
  button._ImageOn = &on.gameObject();
  button._TextType = &Label("TextType", t, "", 22, {0, 84}, {160, 30});
  button._TextLevel = &Label("TextLevel", t, "Lv1", 40, {0, 36}, {160, 50});

  engine::Image& money = Box("MoneyParent", t, {0.5f, 0.5f}, {0, -50}, {144, 64}, Palette::White);
  button._TextMoneyCost = &CoinPrice(money.transform(), "TextMoneyCost", {0, 0});
  button._MoneyParent = &money.gameObject();
  button._RewordParent = &AdBadge(t, "RewordParent", {0, -50});
  engine::Image& max = Box("LevelMaxParent", t, {0.5f, 0.5f}, {0, -50}, {144, 64}, Palette::Sun);
  Label("Text", max.transform(), "MAX", 32, {0, 0}, {140, 50}, Palette::Ink);
  button._LevelMaxParent = &max.gameObject();
  for (GameObject* face : {&money.gameObject(), button._RewordParent.get(), &max.gameObject(), &off.gameObject()})
    face->SetActive(false);
  Tappable(rect, Call(button, &ButtonUpgradeClinicRoomSkinFloor::OnTrigger));
  return button;
}

ClinicRoomSkinFloorUI& BuildRoomViewScreen(Transform& safe, const RoomBuilderParts::RoomView& view) {
  engine::RectTransform& root = Fill("ClinicRoomSkinFloorUI", safe);
  auto& screen = root.gameObject().AddComponent<ClinicRoomSkinFloorUI>();

  engine::RectTransform& enter = Fill("PanelEnter", root.transform());
  EdgeButton show = MakeEdgeButton("ButtonShow", enter.transform(), {0, 0.36f}, {80, 0}, {128, 128}, Palette::ButtonGreen);
  Transform& showFace = show.face->transform();
  Box("Icon", showFace, {0.5f, 0.5f}, {0, 14}, {56, 48}, Palette::White, "rounded");
  Box("Roof", showFace, {0.5f, 0.5f}, {0, 44}, {70, 20}, Palette::Coral, "rounded");
  Label("Text", showFace, "ROOM", 24, {0, -38}, {124, 30});
  Tappable(*show.rect, Call(screen, &ClinicRoomSkinFloorUI::ButtonShowTrriger));
  screen._ButtonShow = &show.rect->gameObject();
  screen._PanelEnter = &enter.gameObject();
  screen._Hands.emplace_back(&Hand(showFace, {1, 1}, {-8, -8}));

  engine::RectTransform& main = Fill("PanelMain", root.transform());
  EdgeButton back = MakeEdgeButton("ButtonBack", main.transform(), {1, 0.84f}, {-80, 0}, {128, 72}, Palette::Coral);
  Label("Text", back.face->transform(), "BACK", 28, {0, 0}, {124, 40});
  Tappable(*back.rect, Call(screen, &ClinicRoomSkinFloorUI::ButtonBackTrriger));
  screen._ButtonBack = &back.rect->gameObject();
  engine::Image& strip = Box("Strip", main.transform(), {0.5f, 0}, {0, 140}, {528, 244}, kPanel);
  strip.cornerRadius = 28;
  UpgradeButton(main.transform(), -174, ClinicRoomSkinType::Station, *view.station);
  UpgradeButton(main.transform(), 0, ClinicRoomSkinType::Furniture, *view.furniture);
  UpgradeButton(main.transform(), 174, ClinicRoomSkinType::Dector, *view.decor);
  // Over the station button's top-right corner, clear of its "STATION" label.
  screen._Hands.emplace_back(&Hand(main.transform(), {0.5f, 0}, {-88, 268}));
  screen._PanelMain = &main.gameObject();
  main.gameObject().SetActive(false);
  root.gameObject().SetActive(false);
  return screen;
}

// ---- Room-item upgrade button ----

RoomItemUpgradeUI& BuildRoomItemButton(Transform& safe) {
  engine::RectTransform& rect = Element("RoomItemUpgradeUI", safe, {0, 0.36f}, {80, 0}, {148, 148});
  auto& ui = rect.gameObject().AddComponent<RoomItemUpgradeUI>();
  Transform& t = rect.transform();
  Box("Background", t, {0.5f, 0.5f}, {0, 0}, {148, 148}, Palette::Mint).cornerRadius = 24;
  Label("Title", t, "NEW ITEM", 20, {0, 50}, {144, 28});
  Box("Icon", t, {0.5f, 0.5f}, {0, 8}, {50, 40}, Palette::White, "rounded");
  engine::Image& money = Box("MoneyParent", t, {0.5f, 0.5f}, {0, -42}, {136, 50}, Palette::White);
  ui._TextCoin = &CoinPrice(money.transform(), "TextCoin", {0, 0});
  ui._MoneyParent = &money.gameObject();
  ui._RewordParent = &AdBadge(t, "RewordParent", {0, -42});
  engine::Image& off = Box("ImageOff", t, {0.5f, 0.5f}, {0, 0}, {148, 148}, Palette::Shade);
  ui._ImageOff = &off.gameObject();
  ui._Hand = &Hand(t, {1, 1}, {-10, -10});
  ui._RewordParent->SetActive(false);
  off.gameObject().SetActive(false);
  Tappable(rect, Call(ui, &RoomItemUpgradeUI::OnTrigger));
  rect.gameObject().SetActive(false);
  return ui;
}

}  // namespace

void RoomBuilder::Build(SceneContext& context) {
  RoomBuilderParts::RegisterMaterials();
  ToolSkins::RegisterMaterials();

  // The clinic room's items.
  ClinicRoomSkins& items = RoomBuilderParts::BuildClinicRoomItems(context.Get("ClinicRoomItems"));
  if (auto* room = context.Get("Room").GetComponent<ClinicRoom>()) room->ClinicRoomSkins = &items;

  // The room view with its floors.
  Transform& camera = context.Get("MainCamera").transform();
  RoomBuilderParts::RoomView view = RoomBuilderParts::BuildRoomView(camera, {RoomViewOffsetX, 0, 0});
  auto& colors = view.view->gameObject().AddComponent<ClinicRoomColorSetting>();
  for (const char* name : {"RoomWall", "RoomFloor", "RoomWoodLight", "RoomWoodDark", "RoomMint", "RoomCoral"})
    colors._Materials.push_back(engine::Materials::Get(name));
  context.Add("ClinicRoomSkinFloor", view.view->gameObject());
  context.Add("ClinicRoomSkinFloorStation", view.station->gameObject());
  if (GameMaster* gm = context.gameMaster.get()) {
    gm->_ClinicRoomSkinFloor = view.view;
    gm->_ClinicRoomSkinFloorStation = &view.station->gameObject();
  }

  // The screens, inside the safe area.
  Transform& safe = context.safeArea->transform();
  RoomItemUpgradeUI& roomItems = BuildRoomItemButton(safe);
  ClinicRoomSkinFloorUI& roomView = BuildRoomViewScreen(safe, view);
  SkinSettingUI& skins = BuildSkinSettingScreen(context, safe);
  SkinUpgradeUI& skinUpgrade = BuildSkinUpgradePanel(safe);
  context.Add("SkinSettingUI", skins.gameObject());
  context.Add("ClinicRoomSkinFloorUI", roomView.gameObject());
  context.Add("RoomItemUpgradeUI", roomItems.gameObject());
  context.Add("SkinUpgradeUI", skinUpgrade.gameObject());

  engine::Ref<SkinSettingUI> skinsRef(&skins);
  engine::Ref<SkinUpgradeUI> skinUpgradeRef(&skinUpgrade);
  engine::Ref<RoomItemUpgradeUI> roomItemsRef(&roomItems);
  engine::Ref<ClinicRoomSkinFloorUI> roomViewRef(&roomView);
  context.AddWiring([skinsRef, skinUpgradeRef, roomItemsRef, roomViewRef](SceneContext& ctx) {
    GameObject* managerObject = ctx.Find("UIManager");
    UIManager* ui = managerObject ? managerObject->GetComponent<UIManager>() : nullptr;
    if (!ui) return;
    ui->_SkinSettingUI = skinsRef;
    ui->_SkinUpgradeUI = skinUpgradeRef;
    ui->_RoomItemUpgradeUI = roomItemsRef;
    ui->_ClinicRoomSkinFloorUI = roomViewRef;
  });
}

}  // namespace Velmora
