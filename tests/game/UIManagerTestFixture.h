#pragma once
// ScreensFixture: the game's screens as the scene builder makes them, over
// the core's small scene (a game master that runs no flow, a stage manager
// and the stages a test makes). The current stage is the one a test puts
// in the stage manager with UseStage.
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/ButonRewordVipCustomer.h"
#include "game/progression/ButtonFreeGet.h"
#include "game/progression/ButtonGetCoin.h"
#include "game/progression/ButtonGetIt.h"
#include "game/progression/ButtonGetRewordCoin.h"
#include "game/progression/ButtonLoseIt.h"
#include "game/progression/ButtonSkipVipCustomer.h"
#include "game/progression/ClearUI.h"
#include "game/progression/CoinUI.h"
#include "game/progression/NewSkinView.h"
#include "game/progression/NewToolView.h"
#include "game/progression/RouletPanel.h"
#include "game/progression/SkinGetUI.h"
#include "game/progression/ToolGetUI.h"
#include "game/progression/VipCustomerUI.h"
#include "game/scene/SceneContext.h"
#include "sdk/ads/AdManager.h"
#include "sdk/ads/DummyAds.h"
#include "game/scene/ScreensBuilder.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameSceneFixture.h"

namespace gametest {

class ScreensFixture : public CoreFixture {
 protected:
  ~ScreensFixture() override { Tidekit::Ads::AdManager::SetConsentQuery({}); }
  ScreensFixture() {
    engine::GameObject& cam = engine::GameObject::Create("MainCamera");
    cam.set_tag("MainCamera");
    context.mainCamera = &cam.AddComponent<engine::Camera>();
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    engine::EnsureRectTransform(canvas);
    context.canvas = &canvas.AddComponent<engine::Canvas>();
    engine::RectTransform& safe = engine::RectTransform::Create("SafeArea", &canvas.transform());
    safe.Stretch();
    safe.gameObject().AddComponent<engine::SafeArea>();
    context.safeArea = &safe.gameObject();
    context.gameMaster = master;
    context.Add("SafeArea", safe.gameObject());
  }

  /// Builds the screens and ends the deferred-Awake scope; one frame runs.
  void BuildScreens() {
    Velmora::ScreensBuilder::Build(context);
    ui = Velmora::UIManager::Instance();
    Ready();
    host.Step();
  }

  /// A stage with `steps` as the current stage of the stage manager.
  Velmora::Stage& UseStage(std::vector<Velmora::StageType> steps = {Velmora::StageType::Cotton}, int coins = 40) {
    Velmora::Stage& s = AddStage("Stage" + std::to_string(++stages_), std::move(steps));
    s.StageClearCoin = coins;
    manager->StageChache = &s;
    return s;
  }

  /// Starts the ad mediation and its units, and waits for a rewarded ad.
  void StartAds() {
    Tidekit::Ads::AdManager::SetConsentQuery([] { return true; });
    bool done = false;
    auto& ads = Tidekit::Ads::AdManager::Instance();
    ads.InitAdMediation([&](bool) { done = true; });
    host.StepUntil([&] { return done; }, 5);
    ads.InitAdUnits();
    ASSERT_TRUE(host.StepUntil([&] { return ads.IsRewardBasedVideoLoaded(); }, 30));
  }
  /// Closes the dummy ad screen (a rewarded ad is then watched).
  void CloseAd() {
    for (const auto& go : host.engine().objects())
      if (auto* dummy = go->GetComponent<Tidekit::Ads::DummyAds>(); dummy && dummy->IsShown()) dummy->OnClickClose();
    host.StepSeconds(0.2);
  }

  /// Taps the button of `go` through the pointer, at its centre.
  void Tap(engine::GameObject& go) {
    auto* rt = go.GetComponent<engine::RectTransform>();
    ASSERT_NE(rt, nullptr) << go.name();
    host.Tap(rt->screenRect().center());
  }

  Velmora::SceneContext context;
  Velmora::UIManager* ui = nullptr;

 private:
  int stages_ = 0;
};

}  // namespace gametest
