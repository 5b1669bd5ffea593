#include "game/scene/ScreensBuilder.h"

// ScreensBuilder: lays the screens of the stage and its rewards on their
// canvases and hands them to the UIManager. Each screen has its builder in
// game/scene/screens/ (HudBuilder, ClearScreenBuilder, ...); the widgets
// they are made of come from game/ui/UiKit.
//
//   Layers (draw order): the main canvas (HUD: level, progress, skip, start,
//   tutorial finger, debug panel) < "ScreensCanvas" (loading, retry, clear,
//   roulette, reveal texts and buttons, VIP offer) < "TopCanvas" (the coin
//   counter and the flying coins, so the payment is always seen).
//   The reveal previews are 3D objects ("RevealStage") in front of the
//   reveal camera position, far behind the clinic.
#include <stdexcept>
#include <vector>

#include "engine/resources/Prefabs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "game/core/GameMaster.h"
#include "game/progression/ClearUI.h"
#include "game/progression/CoinUI.h"
#include "game/progression/MoveCoin.h"
#include "game/progression/NewSkinView.h"
#include "game/progression/NewToolView.h"
#include "game/progression/RouletPanel.h"
#include "game/progression/SkinGetUI.h"
#include "game/progression/ToolGetUI.h"
#include "game/progression/VipCustomerUI.h"
#include "game/scene/SceneContext.h"
#include "game/scene/screens/ClearScreenBuilder.h"
#include "game/scene/screens/DebugPanelBuilder.h"
#include "game/scene/screens/HudBuilder.h"
#include "game/scene/screens/LoadingScreenBuilder.h"
#include "game/scene/screens/RetryScreenBuilder.h"
#include "game/scene/screens/RevealStageBuilder.h"
#include "game/scene/screens/RouletteScreenBuilder.h"
#include "game/scene/screens/SkinGetScreenBuilder.h"
#include "game/scene/screens/ToolGetScreenBuilder.h"
#include "game/scene/screens/VipScreenBuilder.h"
#include "game/ui/LevelUI.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/Palette.h"
#include "game/ui/RetryUI.h"
#include "game/ui/SkipUI.h"
#include "game/ui/StageProgressUI.h"
#include "game/ui/StartButton.h"
#include "game/ui/TutorialFinger.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

namespace Velmora {

namespace {

/// A root canvas drawn above the main one, with a safe area.
engine::GameObject& OverlayCanvas(const char* name, int sortingOrder, engine::GameObject*& safeArea) {
  engine::GameObject& go = engine::GameObject::Create(name);
  engine::EnsureRectTransform(go);
  auto& canvas = go.AddComponent<engine::Canvas>();
  canvas.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
  canvas.referenceResolution = {EarLayout::ScreenWidth, EarLayout::ScreenHeight};
  // Phones differ mostly in height: the canvas is always 540 units across,
  // and a taller phone gets more room between the top and the bottom rows.
  canvas.matchWidthOrHeight = 0.0f;
  canvas.sortingOrder = sortingOrder;
  engine::GameObject& safe = UiKit::Fill("SafeArea", go.transform());
  safe.AddComponent<engine::SafeArea>();
  safeArea = &safe;
  return go;
}

/// The main canvas's safe area, which the clinic's builder made.
engine::GameObject& MainSafeArea(SceneContext& ctx) {
  engine::GameObject* safe = ctx.Find("SafeArea");
  if (!safe) safe = ctx.safeArea.get();
  if (!safe) throw std::runtime_error("ScreensBuilder: the main canvas's safe area is missing");
  return *safe;
}

}  // namespace

void ScreensBuilder::RegisterPrefabs() {
  if (engine::Prefab::Has(ClearUI::MoveCoinPrefabName)) return;
  engine::Prefab::Register(ClearUI::MoveCoinPrefabName, [](engine::Transform* parent) -> engine::GameObject& {
    engine::RectTransform& rt = engine::RectTransform::Create("MoveCoin", parent);
    rt.sizeDelta = {44, 44};
    UiKit::AddImage(rt.gameObject(), Palette::Gold, "coin").raycastTarget = false;
    auto& coin = rt.gameObject().AddComponent<MoveCoin>();
    coin._RectTransform = &rt;
    return rt.gameObject();
  });
}

void ScreensBuilder::Build(SceneContext& ctx) {
  RegisterPrefabs();
  engine::GameObject& safe = MainSafeArea(ctx);

  engine::GameObject& managerGo = engine::GameObject::Create("UIManager");
  auto& ui = managerGo.AddComponent<UIManager>();
  ctx.Add("UIManager", managerGo);

  // The HUD, on the main canvas.
  const HudParts hud = HudBuilder::Build(safe.transform());
  ui._TutorialFinger = hud.finger;
  ui._StageProgressUI = hud.progress;
  ui._LevelUI = hud.level;
  ui._SkipUI = hud.skip;
  ui._StartButton = hud.start;

  // The reward screens, above the HUD and the room screens.
  engine::GameObject* screensSafe = nullptr;
  engine::GameObject& screensCanvas = OverlayCanvas("ScreensCanvas", 10, screensSafe);
  ctx.Add("ScreensCanvas", screensCanvas);
  // The coin counter and the flying coins, above everything.
  engine::GameObject* topSafe = nullptr;
  engine::GameObject& topCanvas = OverlayCanvas("TopCanvas", 20, topSafe);
  ui._CoinUI = &HudBuilder::BuildCoinCounter(topSafe->transform(), ctx);
  engine::GameObject& coinLayer = UiKit::Fill("CoinLayer", topSafe->transform());

  engine::Transform& screens = screensSafe->transform();
  ui._CanvasToolGetBG = &ToolGetScreenBuilder::BuildVeil(screens);
  ui._ToolGetUI = &ToolGetScreenBuilder::Build(screens);
  ui._SkinGetUI = &SkinGetScreenBuilder::Build(screens);
  ui._ClearUI = &ClearScreenBuilder::Build(screens, coinLayer.transform(), ctx.Get("HudCoinIcon").transform());
  ui._RouletPanel = &RouletteScreenBuilder::Build(screens);
  ui._VipCustomerUI = &VipScreenBuilder::Build(screens);
  ui._RetryUI = &RetryScreenBuilder::Build(screens);
  ui._LoadingUI = &LoadingScreenBuilder::Build(screens);

  const RevealViews views = RevealStageBuilder::Build(ctx);
  ui._NewToolView = views.toolView;
  ui._NewSkinView = views.skinView;
  ui._ToolGetBG = views.toolBg;
  ui._SkinGetBG = views.skinBg;

  GameMaster* gm = ctx.gameMaster.get();
  if (gm && gm->_IsDevelopMode) {
    std::vector<engine::Ref<engine::CanvasGroup>> groups{hud.group, &topCanvas.AddComponent<engine::CanvasGroup>()};
    DebugPanelBuilder::Build(hud.root->transform(), std::move(groups));
  }
}

}  // namespace Velmora
