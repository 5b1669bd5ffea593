// The tool controller's drag: the cursor follows the finger's movement
// inside the step's rectangle and refuses moves out of it, a finger held
// still moves nothing, the laser turns instead of sliding and never past
// ±90 degrees, and each step starts with its tool where the scene put it.
#include "engine/app/Application.h"
#include "tests/game/GameSceneFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/core/Stage.h"
#include "game/tools/CottonSwab.h"
#include "sdk/ads/DummyAds.h"
#include "game/scene/SceneContext.h"
#include "game/scene/ToolsBuilder.h"
#include "game/tools/DrillTool.h"
#include "game/tools/Earpick.h"
#include "game/tools/LaserTherapyTool.h"

namespace gametest {
namespace {

using Velmora::EarLayout;
using Velmora::StageType;

class EarpickTest : public CoreFixture {
 protected:
  /// A stage of `steps`, the ear camera, the drag surface and the tools.
  void Scene(std::vector<StageType> steps) {
    Velmora::Stage& stage = AddStage("Stage01", std::move(steps));
    // Something left of every kind, so no step ends while the test drags.
    for (const char* tag : {"prokuso", "Ibo", "katakuso"})
      engine::GameObject::Create(tag, &stage.transform()).set_tag(tag);
    Table("velmora_multi", {"1\t1\t10\tx\t0\tx\t1\t0\t-1"});
    auto& cam = engine::GameObject::Create("MainCamera");
    cam.set_tag("MainCamera");
    cam.transform().set_position(EarLayout::CameraPosition);
    cam.transform().set_rotation(EarLayout::CameraRotation());
    cam.AddComponent<engine::Camera>().fieldOfView = EarLayout::CameraFieldOfView;
    auto& drag = engine::GameObject::Create("DragSurface");
    drag.set_layer(Velmora::Layers::DragSurface);
    drag.transform().set_position(EarLayout::SurfacePoint(0.5f, 0.5f));
    drag.transform().set_rotation(EarLayout::CameraRotation());
    drag.AddComponent<engine::BoxCollider>().size = {14, 14, 0.02f};
    Velmora::SceneContext ctx;
    ctx.gameMaster = master;
    Velmora::ToolsBuilder::Build(ctx);
    earpick = master->EarPick();
    Ready();
    host.Step(2);
    // Play begins as the stage's entrance begins it: the controller, out of
    // sight until then, comes back and the flag is set.
    earpick->gameObject().SetActive(true);
    master->StartFlag = true;
  }
  /// Presses at the centre, moves by `delta` in one frame, holds a frame
  /// (the tool follows the hit point one frame behind), releases.
  void Drag(engine::Vector2 delta) {
    const engine::Vector2 from{270, 480};
    host.PointerDown(from);
    host.Step();
    host.PointerMove(from + delta);
    host.Step(2);
    host.PointerUp(from + delta);
    host.Step();
  }
  engine::Vector2 Cursor() const { return {earpick->MovePosition.x, earpick->MovePosition.y}; }
  Velmora::Earpick* earpick = nullptr;
};

TEST_F(EarpickTest, TheCursorFollowsTheFingerAndRefusesMovesOutOfTheRectangleOneAxisAtATime) {
  Scene({StageType::Laser});
  // The laser's rectangle: x in (54, 378), y in (192, 576) pixels.
  const struct {
    engine::Vector2 drag, cursor;
  } cases[] = {
      {{-100, 0}, {170, 240}},   // inside: followed one to one
      {{-150, 30}, {170, 270}},  // x would leave (20 < 54): x stays, y follows
      {{0, 400}, {170, 270}},    // y would leave (670 > 576)
      {{200, 300}, {370, 570}},  // both inside, right up to the corner
  };
  for (const auto& c : cases) {
    Drag(c.drag);
    EXPECT_NEAR(Cursor().x, c.cursor.x, 0.01f) << c.drag.x << "," << c.drag.y;
    EXPECT_NEAR(Cursor().y, c.cursor.y, 0.01f) << c.drag.x << "," << c.drag.y;
  }
}

TEST_F(EarpickTest, TheCottonCursorStartsOnItsLowerEdgeAndOnlyGoesUpFromThere) {
  Scene({StageType::Cotton});
  Drag({0, -30});
  EXPECT_NEAR(Cursor().y, 240, 0.01f);
  Drag({0, 30});
  EXPECT_NEAR(Cursor().y, 270, 0.01f);
}

TEST_F(EarpickTest, AFingerHeldStillMovesNothingAndTheToolComesToRest) {
  Scene({StageType::Drill});
  Drag({-60, 80});
  host.PointerDown({300, 500});
  host.Step(2);
  const engine::Vector2 cursor = Cursor();
  const engine::Vector3 tool = earpick->MoveObject->transform().position();
  host.Step(30);
  EXPECT_EQ(Cursor(), cursor);
  EXPECT_LT(glm::length(earpick->MoveObject->transform().position() - tool), 1e-4f);
  host.PointerUp({300, 500});
  host.Step();
}

TEST_F(EarpickTest, SidewaysDragTurnsTheLaserAndATurnPastNinetyDegreesIsRefused) {
  Scene({StageType::Laser});
  auto& laser = earpick->LaserTherapyTool->transform();
  const float x0 = laser.position().x;
  Drag({40, 0});
  const float turned = laser.localEulerAngles().z;
  EXPECT_GT(turned, 5.0f);
  EXPECT_LT(turned, 90.0f);
  EXPECT_NEAR(laser.position().x, x0, 1e-4f);  // no sideways motion
  laser.set_localEulerAngles({0, 0, 85});
  Drag({60, 0});  // 85 + about 23 degrees would pass 90
  EXPECT_NEAR(laser.localEulerAngles().z, 85.0f, 1e-3f);
  Drag({-60, 0});
  EXPECT_LT(laser.localEulerAngles().z, 85.0f);
}

TEST_F(EarpickTest, AStepStartsWithItsToolWhereTheSceneFirstPutIt) {
  Scene({StageType::Drill});
  engine::GameObject& drill = earpick->DrillTool->gameObject();
  const engine::Vector3 home = earpick->ToolPositions.GetPosition(drill);
  Drag({-80, 120});
  EXPECT_GT(glm::length(drill.transform().position() - home), 0.1f);
  earpick->SetupEarTool(StageType::Drill);
  EXPECT_LT(glm::length(drill.transform().position() - home), 1e-4f);
  EXPECT_TRUE(drill.activeSelf());
  EXPECT_FALSE(earpick->LaserTherapyTool->gameObject().activeSelf());
  // A step type without a tool leaves the moving tool as it was.
  earpick->SetupEarTool(StageType::Pick);
  EXPECT_EQ(earpick->MoveObject.get(), &drill);
}

TEST_F(EarpickTest, InADarkStageTheLampMovesToTheToolOfEveryStep) {
  auto& lamp = engine::GameObject::Create("PointLight").AddComponent<engine::Light>();
  master->_PointLight = &lamp;
  Scene({StageType::Drill, StageType::Laser});
  master->Stage()->IsDark = true;
  for (StageType type : {StageType::Drill, StageType::Laser, StageType::Cotton}) {
    earpick->SetupEarTool(type);
    auto* mount =
        earpick->MoveObject->GetComponent<Velmora::IGetPointLightPositionObject>()->GetPointLightPositionObject();
    EXPECT_EQ(lamp.transform().parent(), &mount->transform()) << Velmora::ToString(type);
    EXPECT_EQ(lamp.transform().localPosition(), engine::Vector3(0));
  }
}

class EarpickHandOverTest : public GameSceneFixture {
 protected:
  // The interstitial here is a development build's dummy ad, closed by the test.
  EarpickHandOverTest() { host.engine().application().buildFlavour = engine::BuildFlavour::Development; }
  void OnlyStage(const std::string& stageId, const std::string& settings) {
    GameSettings(settings);
    host.engine().resources().SetOverride(
        "velmora", "No\tStageID\tToolGauge\tTool\tSkinGauge\tNote\tGroup\tToolSkinGauge\tVIP\n1\t" + stageId +
                       "\t10\tx\t10\tx\t1\t10\t-1\n");
  }
  /// Lets the bot play until `done` holds.
  bool PlayUntil(Velmora::Autoplay::AutoplayBot& bot, const std::function<bool()>& done, double seconds) {
    return host.StepUntil(
        [&] {
          bot.AfterFrame();
          if (done()) return true;
          bot.BeforeFrame();
          return false;
        },
        seconds);
  }
  Tidekit::Ads::DummyAds* Ad() {
    for (const auto& go : host.engine().objects())
      if (auto* ad = go->GetComponent<Tidekit::Ads::DummyAds>()) return ad;
    return nullptr;
  }
};

TEST_F(EarpickHandOverTest, InSingleEarModeTheNextStepWaitsOutTheInterstitialWithTheToolOutOfTheEar) {
  OnlyStage("5", R"({"IsMultiStageMode": false, "IntervalFromLastInterstitialAdSeconds": 0,
                     "IntervalFromInstallSeconds": 0, "IntervalFromOpenSeconds": 0,
                     "CountFromLastInterstitialAd": 0, "IntervalFromRewardAdSeconds": 0})");  // the cutter, then the
                                                                                              // swab
  StartAds();
  LoadGame();
  // The interstitial loads behind the start screen.
  ASSERT_TRUE(host.StepUntil([] { return Tidekit::Ads::AdManager::Instance().IsInterstitialLoaded(); }, 30));
  Velmora::Autoplay::AutoplayBot bot(host.engine(), {});
  Velmora::Earpick* earpick = nullptr;
  ASSERT_TRUE(PlayUntil(
      bot, [&] { return (earpick = gm().EarPick()) && earpick->getFlag; }, 60));
  // Left alone: the tool backs out and the controller waits for the ad.
  host.StepSeconds(3);
  Tidekit::Ads::DummyAds* ad = Ad();
  ASSERT_NE(ad, nullptr);
  ASSERT_TRUE(ad->IsShown());
  EXPECT_TRUE(earpick->getFlag);
  // At the border, give or take the float sum of the tween's steps.
  EXPECT_LE(earpick->MoveObject->transform().position().z, earpick->OutOfEarBorderPositionZ + 1e-4f);
  EXPECT_EQ(stage().StageTypeIndex, 0);
  // Closed: the hand-over goes on and the swab's step begins.
  const auto r = ad->closeButton->GetComponent<engine::RectTransform>()->screenRect();
  host.Tap({r.x + r.width / 2, r.y + r.height / 2});
  host.Step(2);
  EXPECT_FALSE(earpick->getFlag);
  EXPECT_EQ(stage().StageType(), Velmora::StageType::Cotton);
}

TEST_F(EarpickHandOverTest, AStageWithACottonStepEndsWithTheSwabOnTheTray) {
  OnlyStage("5", R"({"IsMultiStageMode": false})");
  LoadGame();
  Velmora::Autoplay::AutoplayBot bot(host.engine(), {});
  auto* swab = gm().EarPick()->CottonSwab.get();
  ASSERT_TRUE(PlayUntil(
      bot, [&] { return swab->transform().parent() == &gm().Tray()->transform(); }, 90));
  EXPECT_TRUE(swab->gameObject().activeSelf());
  EXPECT_NEAR(swab->transform().localPosition().x, 1.68f, 1e-4f);
}

}  // namespace
}  // namespace gametest
