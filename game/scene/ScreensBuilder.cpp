#include "game/scene/ScreensBuilder.h"

// ScreensBuilder: the screens of the stage and its rewards.
//
//   Layers (draw order): the main canvas (HUD: level, progress, skip, start,
//   tutorial finger, debug panel) < "ScreensCanvas" (loading, retry, clear,
//   roulette, reveal texts and buttons, VIP offer) < "TopCanvas" (the coin
//   counter and the flying coins, so the payment is always seen).
//   The reveal previews are 3D objects ("RevealStage") in front of the
//   reveal camera position, far behind the clinic.
//
// Sections: helpers · HUD · loading and retry · clear screen · roulette ·
// reveals · VIP offer · Build.
#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/resources/Prefabs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "game/core/GameMaster.h"
#include "game/progression/ButonRewordVipCustomer.h"
#include "game/progression/ButtonFreeGet.h"
#include "game/progression/ButtonGetCoin.h"
#include "game/progression/ButtonGetIt.h"
#include "game/progression/ButtonGetRewordCoin.h"
#include "game/progression/ButtonLoseIt.h"
#include "game/progression/ButtonSkipVipCustomer.h"
#include "game/progression/ClearUI.h"
#include "game/progression/CoinUI.h"
#include "game/progression/MoveCoin.h"
#include "game/progression/NewSkinView.h"
#include "game/progression/NewToolView.h"
#include "game/progression/RouletCircles.h"
#include "game/progression/RouletPanel.h"
#include "game/progression/RouletteResult.h"
#include "game/progression/SkinGetUI.h"
#include "game/progression/ToolGetUI.h"
#include "game/progression/VipCustomerUI.h"
#include "game/scene/Palette.h"
#include "game/scene/SceneContext.h"
#include "game/scene/ToolSkins.h"
#include "game/tools/BugTweezers.h"
#include "game/tools/CottonSwab.h"
#include "game/tools/Disinfect.h"
#include "game/tools/DrillTool.h"
#include "game/tools/EarHairCutter.h"
#include "game/tools/LaserTherapyTool.h"
#include "game/ui/DebugUI.h"
#include "game/ui/KeepUpright.h"
#include "game/ui/LevelUI.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/RetryUI.h"
#include "game/ui/RevealModels.h"
#include "game/ui/SkipUI.h"
#include "game/ui/StageProgressUI.h"
#include "game/ui/StartButton.h"
#include "game/ui/TapToContinue.h"
#include "game/ui/TutorialFinger.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

namespace Velmora {

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using namespace UiKit;

// ---- Helpers ----------------------------------------------------------------

const Vector2 kCenter{0.5f, 0.5f};
const Vector2 kTop{0.5f, 1.0f};
const Vector2 kBottom{0.5f, 0.0f};
const Vector2 kTopLeft{0.0f, 1.0f};
const Vector2 kTopRight{1.0f, 1.0f};
const engine::Color kCard{1, 1, 1, 0.96f};
const engine::Color kTrack{0.86f, 0.89f, 0.92f, 1};
const engine::Color kMuted{0.55f, 0.60f, 0.66f, 1};

/// Calls `fn` on the component `ref` points at, if it is still there.
template <class T, class Fn>
std::function<void()> On(T& component, Fn fn) {
  Ref<T> ref(&component);
  return [ref, fn] {
    if (T* c = ref.get()) fn(*c);
  };
}

/// A root canvas drawn above the main one, with a safe area.
GameObject& OverlayCanvas(const char* name, int sortingOrder, GameObject*& safeArea) {
  GameObject& go = GameObject::Create(name);
  engine::EnsureRectTransform(go);
  auto& canvas = go.AddComponent<engine::Canvas>();
  canvas.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
  canvas.referenceResolution = {EarLayout::ScreenWidth, EarLayout::ScreenHeight};
  // Phones differ mostly in height: the canvas is always 540 units across,
  // and a taller phone gets more room between the top and the bottom rows.
  canvas.matchWidthOrHeight = 0.0f;
  canvas.sortingOrder = sortingOrder;
  GameObject& safe = Fill("SafeArea", go.transform());
  safe.AddComponent<engine::SafeArea>();
  safeArea = &safe;
  return go;
}

/// A full-screen dimming shade that also keeps taps from the screens below.
engine::Image& Shade(GameObject& go, float alpha) { return AddImage(go, WithAlpha(Palette::Ink, alpha), "rect", 0); }

/// The icon of a tool or prize: a coloured disc with the tool's short name.
GameObject& ToolIcon(const std::string& name, Transform& parent, Vector2 position, float size, engine::Color color,
                     const std::string& text, const std::string& sprite = "circle") {
  GameObject& go = Node(name, parent, kCenter, position, {size, size});
  AddImage(go, color, sprite).raycastTarget = false;
  AddText(Fill("Label", go.transform()), text, size * 0.3f, Palette::White, true).outline = true;
  return go;
}

// ---- HUD --------------------------------------------------------------------

PlayCircle& MakePlayCircle(const std::string& name, Transform& parent, Vector2 position, float size) {
  GameObject& go = Node(name, parent, kCenter, position, {size, size});
  auto& circle = go.AddComponent<PlayCircle>();
  GameObject& bg = Fill("IconBG", go.transform());
  circle.ImageIconBG = &AddImage(bg, circle.ColorIncomplete, "circle");
  circle.ImageIconBG->raycastTarget = false;
  // The step's tool, drawn (the renderer knows the tools' icons by name).
  GameObject& icon = Node("Icon", go.transform(), kCenter, {0, 0}, {size * 0.7f, size * 0.7f});
  circle.ImageIcon = &AddImage(icon, Palette::Ink, "cotton");
  circle.ImageIcon->raycastTarget = false;
  GameObject& check = Node("Check", go.transform(), {0.85f, 0.15f}, {0, 0}, {size * 0.45f, size * 0.45f});
  circle.ImageCheck = &AddImage(check, Palette::ButtonGreen, "check");
  circle.ImageCheck->raycastTarget = false;
  check.SetActive(false);
  return circle;
}

MultiStageCircle& MakeEarMarker(const std::string& name, Transform& parent, Vector2 position) {
  GameObject& go = Node(name, parent, kCenter, position, {34, 34});
  auto& marker = go.AddComponent<MultiStageCircle>();
  // Image 1 is a halo behind, image 2 the marker, image 3 the filled dot of a done ear.
  GameObject& halo = Node("Circle1", go.transform(), kCenter, {0, 0}, {44, 44});
  marker.ImageCircle1 = &AddImage(halo, Palette::White, "ring");
  GameObject& body = Fill("Circle2", go.transform());
  marker.ImageCircle2 = &AddImage(body, Palette::White, "circle");
  GameObject& dot = Node("Circle3", go.transform(), kCenter, {0, 0}, {22, 22});
  marker.ImageCircle3 = &AddImage(dot, marker.ColorComplete, "circle");
  for (auto* img : {marker.ImageCircle1.get(), marker.ImageCircle2.get(), marker.ImageCircle3.get()})
    img->raycastTarget = false;
  return marker;
}

StageProgressUI& BuildProgress(Transform& hud) {
  GameObject& root = Node("StageProgressUI", hud, kTop, {0, -150}, {520, 150});
  auto& progress = root.AddComponent<StageProgressUI>();

  // One ear: three circles on a bar.
  GameObject& single = Fill("SingleStage", root.transform());
  progress.SingleStage = &single;
  GameObject& frame = Node("PlayBarFrame", single.transform(), kCenter, {0, 0}, {256, 24});
  AddImage(frame, WithAlpha(Palette::Ink, 0.25f), "rounded", 12).raycastTarget = false;
  progress.PlayBarFrame = &frame;
  BarParts bar = MakeBar("PlayBar", single.transform(), kCenter, {0, 0}, {248, 16}, kTrack, Palette::ButtonGreen);
  progress.PlayBar = bar.fill;
  progress.PlayCircle1 = &MakePlayCircle("PlayCircle1", single.transform(), {-124, 0}, 100);
  progress.PlayCircle2 = &MakePlayCircle("PlayCircle2", single.transform(), {0, 0}, 100);
  progress.PlayCircle3 = &MakePlayCircle("PlayCircle3", single.transform(), {124, 0}, 100);
  for (auto* c : {progress.PlayCircle1.get(), progress.PlayCircle2.get(), progress.PlayCircle3.get()})
    c->SetDefaultSize();

  // A group: ear markers above one row of circles for all the steps.
  GameObject& multi = Fill("MultiStage", root.transform());
  progress.MultiStage = &multi;
  progress.MultiStageCircle1 = &MakeEarMarker("MultiStageCircle1", multi.transform(), {-70, 50});
  progress.MultiStageCircle2 = &MakeEarMarker("MultiStageCircle2", multi.transform(), {0, 50});
  progress.MultiStageCircle3 = &MakeEarMarker("MultiStageCircle3", multi.transform(), {70, 50});
  // Bars and rows share one frame, so a bar can be laid between its circles.
  GameObject& rowsFrame = Node("Rows", multi.transform(), kCenter, {0, -20}, {520, 90});
  GameObject& bars = Fill("MultiStageBars", rowsFrame.transform());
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
    progress.MultiStageBars.emplace_back(&b);
  }
  // Row k holds k + 1 circles (a group has at most 3 ears of 3 steps).
  constexpr float kSpacing = 58.0f;
  for (int k = 0; k < 9; ++k) {
    GameObject& rowGo = Fill("PlayCircleRow" + std::to_string(k + 1), rowsFrame.transform());
    auto& row = rowGo.AddComponent<MultiStagePlayCircles>();
    const int n = k + 1;
    for (int i = 0; i < n; ++i) {
      const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * kSpacing;
      PlayCircle& c = MakePlayCircle("PlayCircle" + std::to_string(i + 1), rowGo.transform(), {x, 0}, 80);
      c.SetMiniSize();
      row.PlayCircles.emplace_back(&c);
    }
    rowGo.SetActive(false);
    progress.PlayCircleRows.emplace_back(&row);
  }
  root.SetActive(false);
  return progress;
}

CoinUI& BuildCoinCounter(Transform& top, SceneContext& ctx) {
  GameObject& pill = Node("CoinUI", top, kTopRight, {-105, -46}, {180, 60});
  AddImage(pill, WithAlpha(Palette::White, 0.92f), "rounded", 30).raycastTarget = false;
  auto& coins = pill.AddComponent<CoinUI>();
  GameObject& icon = Node("CoinIcon", pill.transform(), {0, 0.5f}, {30, 0}, {46, 46});
  AddImage(icon, Palette::Gold, "coin").raycastTarget = false;
  ctx.Add("HudCoinIcon", icon);
  coins._Text = &Label("Text", pill.transform(), kCenter, {20, 0}, {120, 50}, "0", 32, Palette::Ink, true);
  coins._Text->alignment = engine::TextAnchor::MiddleRight;
  return coins;
}

LevelUI& BuildLevel(Transform& hud) {
  GameObject& pill = Node("LevelUI", hud, kTopLeft, {110, -46}, {190, 60});
  AddImage(pill, WithAlpha(Palette::White, 0.92f), "rounded", 30).raycastTarget = false;
  auto& level = pill.AddComponent<LevelUI>();
  level.Text = &AddText(Fill("Text", pill.transform()), "Stage 1", 32, Palette::Ink, true);
  return level;
}

SkipUI& BuildSkip(Transform& hud) {
  GameObject& holder = Fill("SkipUI", hud);
  auto& skip = holder.AddComponent<SkipUI>();
  ButtonParts b = MakeButton("ButtonSkip", holder.transform(), kTopLeft, {80, -250}, {150, 64}, "Skip", Palette::Sky,
                             On(skip, [](SkipUI& s) { s.OnClickSkip(); }), 30);
  AddAdBadge(*b.root);
  skip.Button = b.button;
  b.root->SetActive(false);
  return skip;
}

StartButton& BuildStart(Transform& hud) {
  GameObject& holder = Node("StartButton", hud, kBottom, {0, 200}, {320, 110});
  auto& start = holder.AddComponent<StartButton>();
  ButtonParts b = MakeButton("Button", holder.transform(), kCenter, {0, 0}, {320, 110}, "START", Palette::ButtonGreen,
                             On(start, [](StartButton& s) { s.OnClickStart(); }), 46);
  b.root->GetComponent<engine::RectTransform>()->Stretch();
  holder.SetActive(false);
  return start;
}

TutorialFinger& BuildFinger(Transform& hud) {
  // Over the ear canal's centre, where the drag begins.
  const Vector2 at{(EarLayout::CanalCenterU - 0.5f) * EarLayout::ScreenWidth,
                   (EarLayout::CanalCenterV - 0.5f) * EarLayout::ScreenHeight};
  GameObject& center = Node("TutorialFinger", hud, kCenter, at, {10, 10});
  auto& finger = center.AddComponent<TutorialFinger>();
  GameObject& hand = Node("Finger", center.transform(), kCenter, {0, 0}, {70, 70});
  AddImage(hand, WithAlpha(Palette::White, 0.95f), "circle").raycastTarget = false;
  GameObject& tip = Node("Tip", hand.transform(), kCenter, {0, 0}, {34, 34});
  AddImage(tip, Palette::Coral, "circle").raycastTarget = false;
  Label("Hint", hand.transform(), kCenter, {0, -62}, {200, 40}, "Drag!", 28, Palette::White, true).outline = true;
  // The finger moves by its local position; its reach is how far `right` sits.
  GameObject& right = Node("Right", center.transform(), kCenter, {0, 0}, {4, 4});
  right.transform().set_localPosition({140, 0, 0});
  finger.finger = &hand.transform();
  finger.center = &center.transform();
  finger.right = &right.transform();
  center.SetActive(false);
  return finger;
}

DebugUI& BuildDebug(Transform& hud, std::vector<Ref<engine::CanvasGroup>> groups) {
  GameObject& panel = Node("DebugUI", hud, {0, 0}, {70, 330}, {120, 420});
  auto& debug = panel.AddComponent<DebugUI>();
  debug.CanvasGroups = std::move(groups);
  struct Entry {
    const char* label;
    std::function<void(DebugUI&)> fn;
  };
  const std::array<Entry, 8> entries{{{"Hide UI", [](DebugUI& d) { d.OnClickHideUI(); }},
                                      {"Skin", [](DebugUI& d) { d.OnClickNextSkin(); }},
                                      {"Unlock", [](DebugUI& d) { d.OnClickUnlockAllSkin(); }},
                                      {"Fog S-", [](DebugUI& d) { d.OnClickFogStart(-1); }},
                                      {"Fog S+", [](DebugUI& d) { d.OnClickFogStart(1); }},
                                      {"Fog E-", [](DebugUI& d) { d.OnClickFogEnd(-1); }},
                                      {"Fog E+", [](DebugUI& d) { d.OnClickFogEnd(1); }},
                                      {"Ear", [](DebugUI& d) { d.OnClickNextEar(); }}}};
  for (size_t i = 0; i < entries.size(); ++i) {
    auto fn = entries[i].fn;
    MakeButton(std::string("Debug") + entries[i].label, panel.transform(), kTop,
               {0, -26 - 52 * static_cast<float>(i)}, {116, 44}, entries[i].label, WithAlpha(Palette::Ink, 0.7f),
               On(debug, [fn](DebugUI& d) { fn(d); }), 20);
  }
  return debug;
}

// ---- Loading and retry ------------------------------------------------------

LoadingUI& BuildLoading(Transform& screens) {
  GameObject& root = Fill("LoadingUI", screens);
  Shade(root, 0.55f);
  auto& loading = root.AddComponent<LoadingUI>();
  GameObject& spinner = Node("Indicator", root.transform(), kCenter, {0, 40}, {110, 110});
  auto& ring = AddImage(spinner, Palette::Mint, "ring");
  ring.ringThickness = 0.22f;
  ring.fillMethod = engine::ImageFillMethod::Radial360;
  ring.fillAmount = 0.75f;
  loading.Indicator = &spinner;
  Label("Text", root.transform(), kCenter, {0, -60}, {400, 50}, "Loading...", 32, Palette::White, true);
  root.SetActive(false);
  return loading;
}

RetryUI& BuildRetry(Transform& screens) {
  GameObject& root = Fill("RetryUI", screens);
  Shade(root, 0.5f);
  auto& retry = root.AddComponent<RetryUI>();
  GameObject& card = Node("Icon", root.transform(), kCenter, {0, 60}, {420, 360});
  AddImage(card, kCard, "rounded", 36);
  retry.ImageIconCanvasGroup = &card.AddComponent<engine::CanvasGroup>();
  GameObject& heart = Node("Heart", card.transform(), kTop, {0, -90}, {110, 100});
  AddImage(heart, Palette::Coral, "heart").raycastTarget = false;
  Label("Title", card.transform(), kCenter, {0, -10}, {380, 60}, "Ouch!", 50, Palette::Coral, true);
  Label("Text", card.transform(), kCenter, {0, -60}, {380, 40}, "The patient felt that one.", 26, kMuted);
  MakeButton("ButtonRetry", card.transform(), kBottom, {0, 60}, {280, 84}, "Try again", Palette::ButtonGreen,
             On(retry, [](RetryUI& r) { r.OnClickRetry(); }), 36);
  root.SetActive(false);
  return retry;
}

// ---- Clear screen -----------------------------------------------------------

// The flying coins leave from the reward on `coinLayer` and land on
// `landing`, the HUD counter's coin icon.
ClearUI& BuildClear(Transform& screens, Transform& coinLayer, Transform& landing) {
  GameObject& root = Fill("ClearUI", screens);
  auto& clear = root.AddComponent<ClearUI>();
  GameObject& panel = Fill("ResultPanel", root.transform());
  Shade(panel, 0.35f);
  clear._ResultPanel = &panel;

  GameObject& board = Node("ImageResultBase", panel.transform(), kCenter, {0, 170}, {460, 440});
  AddImage(board, kCard, "rounded", 40);
  clear._ImageResultBase = &board;
  Label("Title", board.transform(), kTop, {0, -50}, {420, 64}, "Ear clean!", 48, Palette::Coral, true);

  // The present box and the skin gauge.
  GameObject& boxBg = Node("ImageBoxBG", board.transform(), kCenter, {-150, 70}, {110, 110});
  AddImage(boxBg, WithAlpha(Palette::Sun, 0.35f), "circle").raycastTarget = false;
  clear._ImageBoxBG = &boxBg;
  GameObject& box = ToolIcon("PresentBox", board.transform(), {-150, 70}, 86, Palette::Coral, "Gift", "rounded");
  clear._PresentBox = &box;
  BarParts skinBar = MakeBar("GaugeNewSkin", board.transform(), kCenter, {45, 70}, {250, 34}, kTrack, Palette::Sun);
  clear._ImageGaugeNewSkin = skinBar.fill;
  clear._TextGaugeNewSkin = &AddText(Fill("Text", skinBar.root->transform()), "0%", 24, Palette::Ink, true);
  Label("SkinCaption", board.transform(), kCenter, {45, 110}, {250, 30}, "New skin", 22, kMuted, true);

  // The tool gauge with the gift it fills towards.
  GameObject& toolBar = Node("ImageResultToolBarBase", board.transform(), kCenter, {0, -40}, {420, 90});
  clear._ImageResultToolBarBase = &toolBar;
  Label("ToolCaption", toolBar.transform(), kCenter, {-40, 34}, {300, 30}, "Next tool", 22, kMuted, true);
  BarParts toolGauge = MakeBar("GaugeItem", toolBar.transform(), kCenter, {-40, -6}, {300, 30}, kTrack, Palette::Mint);
  clear._ImageGaugeItem = toolGauge.fill;
  GameObject& gift = Node("BarStageGift", toolBar.transform(), kCenter, {160, -6}, {70, 70});
  clear._BarStageGift = &gift;
  clear._IconQuestion = &ToolIcon("IconQuestion", gift.transform(), {0, 0}, 70, kMuted, "?");
  struct IconSpec {
    Ref<GameObject> ClearUI::*field;
    StageType type;
    engine::Color color;
  };
  const IconSpec icons[] = {{&ClearUI::_IconCotton, StageType::Cotton, Palette::Sky},
                            {&ClearUI::_IconLaser, StageType::Laser, Palette::Coral},
                            {&ClearUI::_IconCutter, StageType::Cutter, Palette::Mint},
                            {&ClearUI::_IconDrill, StageType::Drill, Palette::Steel},
                            {&ClearUI::_IconBugTweezers, StageType::BugTweezers, Palette::ButtonGreen},
                            {&ClearUI::_IconDisinfect, StageType::Disinfect, Palette::ButtonBlue},
                            {&ClearUI::_IconCoin, StageType::Coin, Palette::Gold}};
  for (const IconSpec& spec : icons) {
    GameObject& icon = ToolIcon(std::string("Icon") + std::string(ToString(spec.type)), gift.transform(), {0, 0}, 70,
                                spec.color, PlayCircle::ToolLabel(spec.type));
    icon.SetActive(false);
    clear.*spec.field = &icon;
  }

  // The reward.
  GameObject& coinRow = Node("CoinRow", board.transform(), kBottom, {0, 70}, {300, 80});
  GameObject& coinIcon = Node("CoinIcon", coinRow.transform(), {0, 0.5f}, {40, 0}, {60, 60});
  AddImage(coinIcon, Palette::Gold, "coin").raycastTarget = false;
  clear._CoinText = &Label("CoinText", coinRow.transform(), kCenter, {30, 0}, {220, 80}, "+0", 54, Palette::Ink, true);
  // The coin template: copied for each flying coin, from the reward's place.
  GameObject& coinTemplate = Node("MoveCoin", coinRow.transform(), {0, 0.5f}, {40, 0}, {44, 44});
  AddImage(coinTemplate, Palette::Gold, "coin").raycastTarget = false;
  auto& tmpl = coinTemplate.AddComponent<MoveCoin>();
  tmpl._RectTransform = coinTemplate.GetComponent<engine::RectTransform>();
  tmpl._MoveEndPositionObject = &landing;
  coinTemplate.SetActive(false);
  clear._MoveCoin = &tmpl;
  clear._MoveCoinLayer = &coinLayer;

  // The reward choice.
  ButtonParts triple = MakeButton("ButtonGetRewordCoin", panel.transform(), kCenter, {0, -170}, {340, 100}, "",
                                  Palette::ButtonBlue, On(clear, [](ClearUI& c) { c.OnTriggerButtonGetRewordCoin(); }));
  AddAdBadge(*triple.root);
  triple.label->text = "x3";
  triple.label->alignment = engine::TextAnchor::MiddleLeft;
  triple.label->GetComponent<engine::RectTransform>()->set_offsetMin({30, 0});
  clear._TextRewordCoin =
      &Label("TextRewordCoin", triple.root->transform(), kCenter, {50, 0}, {220, 80}, "+0", 40, Palette::White, true);
  clear._TextRewordCoin->outline = true;
  clear._ButtonGetRewordCoin = &triple.root->AddComponent<ButtonGetRewordCoin>();
  clear._ButtonGetRewordCoin->_CanvasGroup = triple.group;
  triple.root->SetActive(false);

  ButtonParts roulette = MakeButton("ButtonRewordRoulette", panel.transform(), kCenter, {0, -170}, {340, 100},
                                    "Spin x?", Palette::Coral,
                                    On(clear, [](ClearUI& c) { c.OnTriggerButtonRewordRoulette(); }));
  AddAdBadge(*roulette.root);
  clear._ButtonRewordRoulette = &roulette.root->AddComponent<ButtonRewordRoulette>();
  clear._ButtonRewordRoulette->_CanvasGroup = roulette.group;
  roulette.root->SetActive(false);

  ButtonParts take = MakeButton("ButtonContinue", panel.transform(), kCenter, {0, -290}, {260, 76}, "Collect",
                                Palette::ButtonGreen, On(clear, [](ClearUI& c) { c.OnTriggerButtonGetCoin(); }), 34);
  clear._ButtonContinue = &take.root->AddComponent<ButtonGetCoin>();
  clear._ButtonContinue->_CanvasGroup = take.group;
  take.root->SetActive(false);

  root.SetActive(false);
  return clear;
}

// ---- Roulette ---------------------------------------------------------------

// The wheel's radius and where its multipliers sit, in canvas units.
constexpr float kWheelRadius = 130.0f;
constexpr float kWheelLabelRadius = 85.0f;

// One sector of the wheel: the wedge the pointer (at the top) is over while
// the wheel's z rotation is between `from` and `to` degrees. Its multiplier
// rides on it at the wedge's middle and is kept upright as the wheel turns.
void WheelSector(Transform& wheel, int index, float from, float to, engine::Color color, const std::string& text) {
  GameObject& go = Fill("Sector" + std::to_string(index), wheel);
  auto& wedge = AddImage(go, color, "circle");
  wedge.raycastTarget = false;
  wedge.fillMethod = engine::ImageFillMethod::Radial360;
  wedge.fillOrigin = 2;  // top
  wedge.fillClockwise = true;
  wedge.fillAmount = (to - from) / 360.0f;
  // A wheel turned by r shows, under the top pointer, the wedge that lies r
  // degrees clockwise from its own top.
  go.transform().set_localEulerAngles({0, 0, -from});
  const float mid = (to - from) * 0.5f * engine::math::kDeg2Rad;
  GameObject& label = Node("Label", go.transform(), kCenter,
                           {std::sin(mid) * kWheelLabelRadius, std::cos(mid) * kWheelLabelRadius}, {60, 32});
  label.AddComponent<KeepUpright>();
  AddText(label, text, 25, Palette::White, true).outline = true;
}

RouletPanel& BuildRoulette(Transform& screens) {
  GameObject& root = Fill("RouletPanel", screens);
  auto& panel = root.AddComponent<RouletPanel>();
  GameObject& area = Node("Roulet", root.transform(), kCenter, {0, -195}, {286, 286});
  area.AddComponent<Roulet>();
  GameObject& rim = Node("Rim", area.transform(), kCenter, {0, 0}, {278, 278});
  AddImage(rim, Palette::White, "circle").raycastTarget = false;

  const float diameter = kWheelRadius * 2.0f;
  GameObject& wheelGo = Node("RouletCircles", area.transform(), kCenter, {0, 0}, {diameter, diameter});
  auto& wheel = wheelGo.AddComponent<RouletCircles>();
  wheel._RotateDuration = 5.0f;
  // Fast at first, then a long, gentle stop.
  wheel._RotateAnimationCurve = engine::EaseCurve({{0, 0, 0, 2.6f}, {0.55f, 0.93f, 0.45f, 0.45f}, {1, 1, 0, 0}});
  // The face: every degree belongs to a multiplier, and each landing range
  // lies well inside a sector of its own multiplier. The two sectors after
  // x5 carry x2 and x3 again so that the wheel reads as a full wheel.
  const struct {
    float from, to;
    engine::Color color;
    const char* text;
  } sectors[] = {{-10, 40, Palette::Coral, "x10"}, {40, 118, Palette::Sky, "x2"},   {118, 180, Palette::Mint, "x3"},
                 {180, 232, Palette::Sun, "x5"},   {232, 292, Palette::Sky, "x2"},  {292, 350, Palette::Mint, "x3"}};
  int index = 0;
  for (const auto& s : sectors) WheelSector(wheelGo.transform(), index++, s.from, s.to, s.color, s.text);
  panel._RouletCircles = &wheel;

  GameObject& pointer = Node("Pointer", area.transform(), kTop, {0, 6}, {36, 36});
  AddImage(pointer, Palette::Ink, "star").raycastTarget = false;
  GameObject& hub = Node("ButtonSpin", area.transform(), kCenter, {0, 0}, {84, 84});
  AddImage(hub, Palette::White, "circle").raycastTarget = false;
  AddText(Fill("Text", hub.transform()), "SPIN", 24, Palette::Ink, true);
  panel._ButtonSpin = &hub;

  GameObject& badge = Node("RouletteResult", area.transform(), kCenter, {0, 0}, {160, 160});
  auto& result = badge.AddComponent<RouletteResult>();
  GameObject& light = Node("ImageLight", badge.transform(), kCenter, {0, 0}, {250, 250});
  AddImage(light, WithAlpha(Palette::Sun, 0.55f), "star").raycastTarget = false;
  result._ImageLight = &light;
  GameObject& disc = Node("Disc", badge.transform(), kCenter, {0, 0}, {150, 150});
  AddImage(disc, Palette::Coral, "circle").raycastTarget = false;
  result._TextMulti = &AddText(Fill("TextMulti", disc.transform()), "x2", 56, Palette::White, true);
  result._TextMulti->outline = true;
  badge.SetActive(false);
  panel._RouletteResult = &result;

  ButtonParts stop = MakeButton("ButtonStop", root.transform(), kCenter, {0, -385}, {320, 72}, "STOP!",
                                Palette::ButtonBlue, On(panel, [](RouletPanel& p) { p.ButtonStopRouletteTrigger(); }),
                                40);
  AddAdBadge(*stop.root);
  panel._ButtonStop = &stop.root->AddComponent<ButtonRewordRoulette>();
  panel._ButtonStop->_CanvasGroup = stop.group;
  stop.root->SetActive(false);

  ButtonParts take = MakeButton("ButtonGetCoin", root.transform(), kCenter, {0, -446}, {250, 50}, "Collect",
                                WithAlpha(Palette::Ink, 0.55f), On(panel, [](RouletPanel& p) { p.ButtonGetCoinTrigger(); }),
                                26);
  take.label->alignment = engine::TextAnchor::MiddleLeft;
  take.label->GetComponent<engine::RectTransform>()->set_offsetMin({24, 0});
  panel._CoinText = &Label("CoinText", take.root->transform(), kCenter, {55, 0}, {120, 50}, "+0", 28, Palette::Sun, true);
  panel._ButtonGetCoin = &take.root->AddComponent<ButtonGetCoin>();
  panel._ButtonGetCoin->_CanvasGroup = take.group;
  take.root->SetActive(false);

  root.SetActive(false);
  return panel;
}

// ---- Reveals ----------------------------------------------------------------

struct RevealScreens {
  ToolGetUI* toolGet = nullptr;
  SkinGetUI* skinGet = nullptr;
  GameObject* canvasBg = nullptr;
};

template <class B>
B& RevealButton(const std::string& name, Transform& parent, Vector2 position, Vector2 size, const std::string& text,
                engine::Color color, std::function<void()> onClick, bool ad, float fontSize = 36) {
  ButtonParts parts = MakeButton(name, parent, kBottom, position, size, text, color, std::move(onClick), fontSize);
  if (ad) AddAdBadge(*parts.root);
  auto& b = parts.root->template AddComponent<B>();
  b._CanvasGroup = parts.group;
  parts.root->SetActive(false);
  return b;
}

RevealScreens BuildRevealScreens(Transform& screens) {
  RevealScreens out;
  // One even veil over the whole preview, so that the titles read against
  // the sunburst without cutting it into bands.
  GameObject& bg = Fill("CanvasToolGetBG", screens);
  GameObject& veil = Fill("Veil", bg.transform());
  AddImage(veil, WithAlpha(Palette::Ink, 0.18f), "rect", 0).raycastTarget = false;
  bg.SetActive(false);
  out.canvasBg = &bg;

  // New tool / tool skin.
  GameObject& toolRoot = Fill("ToolGetUI", screens);
  auto& toolGet = toolRoot.AddComponent<ToolGetUI>();
  GameObject& tools = Fill("ToolsGroup", toolRoot.transform());
  toolGet._ToolsGroup = &tools;
  toolGet._TextNewTool = &Label("TextNewTool", tools.transform(), kTop, {0, -150}, {500, 70}, "New tool!", 56,
                                Palette::Sun, true);
  toolGet._TextNewTool->outline = true;
  toolGet._TextUnlocked = &Label("TextUnlocked", tools.transform(), kTop, {0, -212}, {500, 44}, "Unlocked", 32,
                                 Palette::White, true);
  toolGet._TextBonusCoin = &Label("TextBonusCoin", tools.transform(), kTop, {0, -170}, {500, 80}, "Bonus +300", 56,
                                  Palette::Gold, true);
  toolGet._TextBonusCoin->outline = true;
  toolGet._TextBonusCoin->gameObject().SetActive(false);
  GameObject& coinImage = Node("CoinImage", tools.transform(), kTop, {-190, -170}, {56, 56});
  AddImage(coinImage, Palette::Gold, "coin").raycastTarget = false;
  coinImage.SetActive(false);
  toolGet._CoinImage = &coinImage;
  toolGet._ToolMessageForMergeGauge = &Label("ToolMessageForMergeGauge", tools.transform(), kTop, {0, -255},
                                             {500, 36}, "Your gauge filled up!", 26, Palette::White)
                                            .gameObject();
  toolGet._ToolMessageForMergeGauge->SetActive(false);
  GameObject& skins = Fill("SkinsGroup", toolRoot.transform());
  toolGet._SkinsGroup = &skins;
  Label("TextNewSkin", skins.transform(), kTop, {0, -150}, {500, 70}, "New skin!", 56, Palette::Sun, true).outline =
      true;
  Label("TextSkinHint", skins.transform(), kTop, {0, -212}, {500, 44}, "Watch an ad to keep it", 28, Palette::White);
  toolGet._SkinMessageForMergeGauge = &Label("SkinMessageForMergeGauge", skins.transform(), kTop, {0, -255},
                                             {500, 36}, "Your gauge filled up!", 26, Palette::White)
                                            .gameObject();
  toolGet._SkinMessageForMergeGauge->SetActive(false);
  skins.SetActive(false);

  GameObject& tap = Node("TapToContinue", toolRoot.transform(), kBottom, {0, 60}, {400, 50});
  auto& tapToContinue = tap.AddComponent<TapToContinue>();
  tapToContinue._CanvasGroup = &tap.AddComponent<engine::CanvasGroup>();
  AddText(tap, "Tap to continue", 30, Palette::White, true);
  GameObject& tapArea = Fill("TapArea", tap.transform());
  AddImage(tapArea, WithAlpha(Palette::White, 0.0f), "rect", 0);
  tapArea.AddComponent<engine::Button>().onClick.AddListener(On(toolGet, [](ToolGetUI& t) { t.OnClickContinue(); }));
  tap.SetActive(false);
  toolGet._TapToContinue = &tapToContinue;

  toolGet._ButtonGetItTool = &RevealButton<ButtonGetIt>("ButtonGetItTool", toolRoot.transform(), {0, 200}, {320, 96},
                                                        "Get it!", Palette::ButtonGreen,
                                                        On(toolGet, [](ToolGetUI& t) { t.OnTriggerGetItTool(); }), true);
  toolGet._ButtonLoseItTool = &RevealButton<ButtonLoseIt>("ButtonLoseItTool", toolRoot.transform(), {0, 95}, {220, 56},
                                                          "No thanks", WithAlpha(Palette::Ink, 0.55f),
                                                          On(toolGet, [](ToolGetUI& t) { t.OnTriggerLoseItTool(); }),
                                                          false, 26);
  toolGet._ButtonGetItTool_Free = &RevealButton<ButtonGetIt>(
      "ButtonGetItTool_Free", toolRoot.transform(), {0, 200}, {320, 96}, "Get it!", Palette::ButtonGreen,
      On(toolGet, [](ToolGetUI& t) { t.OnTriggerGetItToolFree(); }), false);
  toolGet._ButtonGetIt = &RevealButton<ButtonGetIt>("ButtonGetIt", toolRoot.transform(), {0, 200}, {320, 96},
                                                    "Get skin", Palette::ButtonBlue,
                                                    On(toolGet, [](ToolGetUI& t) { t.OnTriggerGetIt(); }), true);
  toolGet._ButtonLoseIt = &RevealButton<ButtonLoseIt>("ButtonLoseIt", toolRoot.transform(), {0, 95}, {220, 56},
                                                      "No thanks", WithAlpha(Palette::Ink, 0.55f),
                                                      On(toolGet, [](ToolGetUI& t) { t.OnTriggerLoseIt(); }), false, 26);
  toolRoot.SetActive(false);
  out.toolGet = &toolGet;

  // Clinic-room item.
  GameObject& skinRoot = Fill("SkinGetUI", screens);
  auto& skinGet = skinRoot.AddComponent<SkinGetUI>();
  Label("Title", skinRoot.transform(), kTop, {0, -150}, {500, 70}, "New for your clinic!", 44, Palette::Sun, true)
      .outline = true;
  GameObject& reword = Fill("RewordMode", skinRoot.transform());
  Label("Hint", reword.transform(), kTop, {0, -212}, {500, 44}, "Watch an ad to get it", 28, Palette::White);
  GameObject& free = Fill("FreeMode", skinRoot.transform());
  Label("Hint", free.transform(), kTop, {0, -212}, {500, 44}, "A gift for you!", 28, Palette::White);
  free.SetActive(false);
  skinGet._RewordModeObjects.emplace_back(&reword);
  skinGet._FreeModeObjects.emplace_back(&free);
  skinGet._ButtonGetIt = &RevealButton<ButtonGetIt>("ButtonGetIt", skinRoot.transform(), {0, 200}, {320, 96}, "Get it!",
                                                    Palette::ButtonBlue,
                                                    On(skinGet, [](SkinGetUI& s) { s.OnTriggerGetIt(); }), true);
  skinGet._ButtonLoseIt = &RevealButton<ButtonLoseIt>("ButtonLoseIt", skinRoot.transform(), {0, 95}, {220, 56},
                                                      "No thanks", WithAlpha(Palette::Ink, 0.55f),
                                                      On(skinGet, [](SkinGetUI& s) { s.OnTriggerLoseIt(); }), false, 26);
  skinGet._ButtonFreeGet = &RevealButton<ButtonFreeGet>("ButtonFreeGet", skinRoot.transform(), {0, 200}, {320, 96},
                                                        "Take it!", Palette::ButtonGreen,
                                                        On(skinGet, [](SkinGetUI& s) { s.OnTriggerFreeGetIt(); }), false);
  skinRoot.SetActive(false);
  out.skinGet = &skinGet;
  return out;
}

/// A tool of the real kind with the real skins, standing still for show.
template <class Tool, class BuildSkins>
GameObject& ToolPreview(const char* name, Transform& parent, BuildSkins buildSkins, Vector3 euler) {
  GameObject& go = GameObject::Create(name, &parent);
  auto& tool = go.AddComponent<Tool>();
  buildSkins(tool);
  RevealModels::FitForShow(go, 2.6f);
  go.transform().set_localEulerAngles(euler);
  go.SetActive(false);
  return go;
}

struct RevealViews {
  NewToolView* toolView = nullptr;
  NewSkinView* skinView = nullptr;
  GameObject* toolBg = nullptr;
  GameObject* skinBg = nullptr;
};

RevealViews BuildRevealStage(SceneContext& ctx) {
  RevealModels::RegisterMaterials();
  ToolSkins::RegisterMaterials();
  RevealViews out;
  // The camera keeps its room-view rotation at the reveal position; the
  // previews stand in front of it.
  NewToolView defaults;
  const Vector3 camPos = defaults.CameraPos;
  engine::Quaternion camRot = engine::math::Euler({13, 0, 0});
  if (engine::Camera* cam = ctx.mainCamera.get()) camRot = cam->transform().rotation();
  const Vector3 forward = camRot * engine::math::Forward();

  GameObject& stage = GameObject::Create("RevealStage");
  stage.transform().set_position(camPos + forward * 5.0f);
  stage.transform().set_rotation(camRot);
  ctx.Add("RevealStage", stage);

  GameObject& toolBg = RevealModels::Backdrop("ToolGetBG", "RevealBackdropTool", stage.transform());
  toolBg.transform().set_localPosition({0, 0, 4});
  toolBg.SetActive(false);
  GameObject& skinBg = RevealModels::Backdrop("SkinGetBG", "RevealBackdropSkin", stage.transform());
  skinBg.transform().set_localPosition({0, 0, 4});
  skinBg.SetActive(false);
  out.toolBg = &toolBg;
  out.skinBg = &skinBg;

  // New tool and tool skin.
  GameObject& toolViewGo = GameObject::Create("NewToolView", &stage.transform());
  auto& toolView = toolViewGo.AddComponent<NewToolView>();
  GameObject& shine = RevealModels::Shine(toolViewGo.transform());
  shine.transform().set_localPosition({0, 0, 2.5f});
  toolView._ShineBG = &shine;
  GameObject& models = GameObject::Create("Models", &toolViewGo.transform());
  const Vector3 tilt{-20, 0, 35};
  toolView._CottonSwab = &ToolPreview<CottonSwab>("CottonSwab", models.transform(), ToolSkins::BuildCottonSwabSkins, tilt);
  toolView._LaserTherapyTool =
      &ToolPreview<LaserTherapyTool>("LaserTherapyTool", models.transform(), ToolSkins::BuildLaserSkins, tilt);
  toolView._EarHairCutter =
      &ToolPreview<EarHairCutter>("EarHairCutter", models.transform(), ToolSkins::BuildCutterSkins, tilt);
  toolView._DrillTool = &ToolPreview<DrillTool>("DrillTool", models.transform(), ToolSkins::BuildDrillSkins, tilt);
  toolView._BugTweezers =
      &ToolPreview<BugTweezers>("BugTweezers", models.transform(), ToolSkins::BuildTweezersSkins, tilt);
  toolView._Disinfect = &ToolPreview<Disinfect>("Disinfect", models.transform(), ToolSkins::BuildDisinfectSkins, tilt);
  GameObject& coinTool = RevealModels::CoinBundle(toolViewGo.transform());
  RevealModels::FitForShow(coinTool, 2.2f);
  coinTool.SetActive(false);
  toolView._CoinTool = &coinTool;
  GameObject& confettiGo = GameObject::Create("ConfettiShower", &toolViewGo.transform());
  confettiGo.transform().set_localPosition({0, 2.5f, 0.5f});
  auto& confetti = confettiGo.AddComponent<engine::ParticleEffect>();
  confetti.ApplyPreset(engine::ParticleKind::Confetti);
  confetti.playOnAwake = false;
  toolView._ConfettiShower = &confetti;
  toolViewGo.SetActive(false);
  out.toolView = &toolView;

  // Clinic-room item.
  GameObject& skinViewGo = GameObject::Create("NewSkinView", &stage.transform());
  auto& skinView = skinViewGo.AddComponent<NewSkinView>();
  GameObject& skinShine = RevealModels::Shine(skinViewGo.transform());
  skinShine.transform().set_localPosition({0, 0, 2.5f});
  skinView._ShineBG = &skinShine;
  const std::pair<Ref<GameObject> NewSkinView::*, ClinicRoomSkin> items[] = {
      {&NewSkinView::_Chair, ClinicRoomSkin::Chair},
      {&NewSkinView::_Clock, ClinicRoomSkin::Clock},
      {&NewSkinView::_Curtain, ClinicRoomSkin::Curtain},
      {&NewSkinView::_Desk, ClinicRoomSkin::Desk},
      {&NewSkinView::_Locker, ClinicRoomSkin::Locker},
      {&NewSkinView::_MedicalTrolley, ClinicRoomSkin::MedicalTrolley},
      {&NewSkinView::_MovablePC, ClinicRoomSkin::MovablePC},
      {&NewSkinView::_PC, ClinicRoomSkin::PC},
      {&NewSkinView::_Trash, ClinicRoomSkin::Trash}};
  for (const auto& [field, item] : items) {
    GameObject& model = RevealModels::RoomItem(item, skinViewGo.transform());
    RevealModels::FitForShow(model, 2.4f);
    model.transform().set_localEulerAngles({-10, 30, 0});
    model.SetActive(false);
    skinView.*field = &model;
  }
  GameObject& sparkleGo = GameObject::Create("Kirakira", &skinViewGo.transform());
  sparkleGo.transform().set_localPosition({0, 0, -0.5f});
  auto& sparkle = sparkleGo.AddComponent<engine::ParticleEffect>();
  sparkle.ApplyPreset(engine::ParticleKind::Shine);
  sparkle.playOnAwake = false;
  sparkleGo.SetActive(false);
  skinView._Kirakira = &sparkle;
  skinViewGo.SetActive(false);
  out.skinView = &skinView;
  return out;
}

// ---- VIP offer --------------------------------------------------------------

VipCustomerUI& BuildVip(Transform& screens) {
  GameObject& root = Fill("VipCustomerUI", screens);
  auto& vip = root.AddComponent<VipCustomerUI>();
  GameObject& banner = Node("Banner", root.transform(), kTop, {0, -170}, {460, 160});
  AddImage(banner, WithAlpha(Palette::Ink, 0.75f), "rounded", 32).raycastTarget = false;
  GameObject& crown = Node("Crown", banner.transform(), kTop, {0, 0}, {70, 70});
  AddImage(crown, Palette::Gold, "star").raycastTarget = false;
  Label("Title", banner.transform(), kCenter, {0, 10}, {440, 60}, "VIP customer!", 46, Palette::Gold, true).outline =
      true;
  Label("Text", banner.transform(), kCenter, {0, -40}, {440, 40}, "Pays 500 coins", 30, Palette::White, true);

  ButtonParts reward = MakeButton("ButonRewordVipCustomer", root.transform(), kBottom, {0, 250}, {340, 104},
                                  "Serve VIP", engine::Color{0.95f, 0.58f, 0.16f, 1},
                                  On(vip, [](VipCustomerUI& v) { v.OnTriggerButtonReword(); }), 40);
  AddAdBadge(*reward.root);
  vip._ButonRewordVipCustomer = &reward.root->AddComponent<ButonRewordVipCustomer>();
  vip._ButonRewordVipCustomer->_CanvasGroup = reward.group;
  reward.root->SetActive(false);
  ButtonParts skip = MakeButton("ButtonSkipVipCustomer", root.transform(), kBottom, {0, 140}, {220, 56}, "No thanks",
                                WithAlpha(Palette::Ink, 0.55f), On(vip, [](VipCustomerUI& v) { v.OnTriggerButtonSkip(); }),
                                26);
  vip._ButtonSkipVipCustomer = &skip.root->AddComponent<ButtonSkipVipCustomer>();
  vip._ButtonSkipVipCustomer->_CanvasGroup = skip.group;
  skip.root->SetActive(false);
  root.SetActive(false);
  return vip;
}

}  // namespace

// ---- Build ------------------------------------------------------------------

void ScreensBuilder::RegisterPrefabs() {
  if (engine::Prefab::Has(ClearUI::MoveCoinPrefabName)) return;
  engine::Prefab::Register(ClearUI::MoveCoinPrefabName, [](Transform* parent) -> GameObject& {
    engine::RectTransform& rt = engine::RectTransform::Create("MoveCoin", parent);
    rt.sizeDelta = {44, 44};
    AddImage(rt.gameObject(), Palette::Gold, "coin").raycastTarget = false;
    auto& coin = rt.gameObject().AddComponent<MoveCoin>();
    coin._RectTransform = &rt;
    return rt.gameObject();
  });
}

void ScreensBuilder::Build(SceneContext& ctx) {
  RegisterPrefabs();
  GameObject* safe = ctx.Find("SafeArea");
  if (!safe) safe = ctx.safeArea.get();
  if (!safe) throw std::runtime_error("ScreensBuilder: the main canvas's safe area is missing");

  GameObject& managerGo = GameObject::Create("UIManager");
  auto& ui = managerGo.AddComponent<UIManager>();
  ctx.Add("UIManager", managerGo);

  // The HUD, on the main canvas.
  GameObject& hud = Fill("HUD", safe->transform());
  auto& hudGroup = hud.AddComponent<engine::CanvasGroup>();
  hudGroup.blocksRaycasts = true;
  ui._TutorialFinger = &BuildFinger(hud.transform());
  ui._StageProgressUI = &BuildProgress(hud.transform());
  ui._LevelUI = &BuildLevel(hud.transform());
  ui._SkipUI = &BuildSkip(hud.transform());
  ui._StartButton = &BuildStart(hud.transform());

  // The reward screens, above the HUD and the room screens.
  GameObject* screensSafe = nullptr;
  GameObject& screensCanvas = OverlayCanvas("ScreensCanvas", 10, screensSafe);
  ctx.Add("ScreensCanvas", screensCanvas);
  // The coin counter and the flying coins, above everything.
  GameObject* topSafe = nullptr;
  GameObject& topCanvas = OverlayCanvas("TopCanvas", 20, topSafe);
  ui._CoinUI = &BuildCoinCounter(topSafe->transform(), ctx);
  GameObject& coinLayer = Fill("CoinLayer", topSafe->transform());

  RevealScreens reveal = BuildRevealScreens(screensSafe->transform());
  ui._CanvasToolGetBG = reveal.canvasBg;
  ui._ToolGetUI = reveal.toolGet;
  ui._SkinGetUI = reveal.skinGet;
  ui._ClearUI = &BuildClear(screensSafe->transform(), coinLayer.transform(), ctx.Get("HudCoinIcon").transform());
  ui._RouletPanel = &BuildRoulette(screensSafe->transform());
  ui._VipCustomerUI = &BuildVip(screensSafe->transform());
  ui._RetryUI = &BuildRetry(screensSafe->transform());
  ui._LoadingUI = &BuildLoading(screensSafe->transform());

  RevealViews views = BuildRevealStage(ctx);
  ui._NewToolView = views.toolView;
  ui._NewSkinView = views.skinView;
  ui._ToolGetBG = views.toolBg;
  ui._SkinGetBG = views.skinBg;

  GameMaster* gm = ctx.gameMaster.get();
  if (gm && gm->_IsDevelopMode) {
    std::vector<Ref<engine::CanvasGroup>> groups{&hudGroup, &topCanvas.AddComponent<engine::CanvasGroup>()};
    BuildDebug(hud.transform(), std::move(groups));
  }
}

}  // namespace Velmora
