// The laser and the warts: burns while the beam rests on a wart, the gold
// wart's coins, the patience that wrong tools use up, and the irritation
// ladder.
#include "tests/game/GameSceneFixture.h"

#include <vector>

#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/scene/TargetFactory.h"
#include "game/scene/ToolSkins.h"
#include "game/tools/EndParts.h"
#include "game/tools/IboMaterialChanger.h"
#include "game/tools/LaserTherapyTool.h"

namespace gametest {
namespace {

using Velmora::EndParts;

// Checks how warts react to the laser and to wrong tools. Wart builds a target under the stage
// object, Volume makes a tagged trigger sphere that stands in for a tool, and Touch brings the two
// together and parts them again. The outcome is read from the wart's IboPoint (burns left) and
// HitPoint (patience), and from the master's FaildFlag. Targets and tools made before Ready wake
// there, so a test calls Ready before it steps the engine.
class LaserTest : public CoreFixture {
 protected:
  LaserTest() {
    stageObject = &engine::GameObject::Create("Stage", &manager->transform());
    coins = &engine::GameObject::Create("CoinsOnTray");
    coins->SetActive(false);
    master->_CoinsOnTray = coins;
  }
  EndParts& Wart(const char* kind, engine::Vector3 at) {
    auto& go = Velmora::TargetFactory::BuildTarget(kind, stageObject->transform(), at);
    return *go.GetComponent<EndParts>();
  }
  /// A tool's contact volume with `tag`, away from everything until moved.
  engine::GameObject& Volume(const char* tag) {
    auto& go = engine::GameObject::Create(tag);
    go.set_tag(tag);
    go.transform().set_position({50, 50, 50});
    auto& c = go.AddComponent<engine::SphereCollider>();
    c.radius = 0.12f;
    c.isTrigger = true;
    return go;
  }
  // Makes one separate contact. The volume goes back to its parking place, so the next Touch with
  // it is a new entry and not a continued overlap.
  void Touch(engine::GameObject& volume, const EndParts& wart) {
    // A few frames, so that a physics step sees them together and apart.
    volume.transform().set_position(wart.transform().position());
    host.Step(3);
    volume.transform().set_position({50, 50, 50});
    host.Step(3);
  }
  engine::GameObject* stageObject = nullptr;
  engine::GameObject* coins = nullptr;
};

TEST_F(LaserTest, TheBeamHeldOnAWartBurnsItAboutEveryHalfSecondAndTheThirdTakesItAway) {
  auto& laser = engine::GameObject::Create("Laser").AddComponent<Velmora::LaserTherapyTool>();
  Velmora::ToolSkins::BuildLaserSkins(laser);
  EndParts& wart = Wart("Ibo", {0, -1.5f, 0});
  Ready();
  laser.SetSkin(0);

  std::vector<double> burns;
  int left = wart.IboHitPoint.IboPoint;
  const double start = host.engine().time().time;
  // Runs the full two seconds instead of stopping at the third burn. At about half a second apart
  // a fourth burn would still fit, so a count of exactly three also shows that the burning has
  // ended.
  while (host.engine().time().time - start < 2.0) {
    host.Step();
    if (wart.IboHitPoint.IboPoint != left) {
      left = wart.IboHitPoint.IboPoint;
      burns.push_back(host.engine().time().time - start);
    }
  }
  ASSERT_EQ(burns.size(), 3u);
  for (size_t i = 1; i < burns.size(); ++i) {
    EXPECT_GT(burns[i] - burns[i - 1], 0.4) << i;
    EXPECT_LT(burns[i] - burns[i - 1], 0.6) << i;
  }
  EXPECT_EQ(wart.transform().parent(), nullptr);  // out of the stage: no longer counted
  EXPECT_NEAR(wart.transform().localScale().x, 0.0f, 1e-4f);
  EXPECT_FALSE(wart.NoTrigger);
}

TEST_F(LaserTest, AGoldWartPaysOnEveryBurnAndNoWrongToolHurtsIt) {
  EndParts& gold = Wart("IboGold", {0, 0, 0});
  auto& burn = Volume("LaserPick");
  Ready();
  Touch(burn, gold);
  EXPECT_TRUE(coins->activeSelf());
  EXPECT_EQ(gold.IboHitPoint.IboPoint, 2);
  for (const char* tag : {"Earpick", "IboCotton", "IboTweezers", "IboCutter"}) {
    // A touch ignored during the animation would leave HitPoint at 3 too, so without this wait the
    // check would prove nothing.
    host.StepSeconds(1.0);  // past the burn's animation
    Touch(Volume(tag), gold);
    EXPECT_EQ(gold.IboHitPoint.HitPoint, 3) << tag;
  }
  EXPECT_FALSE(master->FaildFlag);
}

TEST_F(LaserTest, TwoTweezerTouchesFailAWartOfPatienceThreeButOnlyAfterTheShakeLock) {
  EndParts& wart = Wart("Ibo", {0, 0, 0});
  auto& tweezers = Volume("IboTweezers");
  Ready();
  Touch(tweezers, wart);
  // A tweezer touch costs two: patience goes from 3 to 1 here and from 1 to -1 on the last touch.
  // It is not clamped at zero.
  EXPECT_EQ(wart.IboHitPoint.HitPoint, 1);
  host.StepSeconds(0.5);
  Touch(tweezers, wart);  // inside the lock: ignored
  EXPECT_EQ(wart.IboHitPoint.HitPoint, 1);
  EXPECT_FALSE(master->FaildFlag);
  host.StepSeconds(1.0);
  Touch(tweezers, wart);
  EXPECT_EQ(wart.IboHitPoint.HitPoint, -1);
  EXPECT_TRUE(master->FaildFlag);
  EXPECT_TRUE(wart.blood_ef->isPlaying());
}

TEST_F(LaserTest, TheCutterFailsAPlainWartAtOnceAndTurnsItTwoStepsRedder) {
  EndParts& wart = Wart("Ibo", {0, 0, 0});
  Ready();
  // Taken before the touch, because the cutter replaces the renderer's material.
  auto before = wart._MeshRenderer->sharedMaterial();
  Touch(Volume("IboCutter"), wart);
  EXPECT_TRUE(master->FaildFlag);
  // The stage has failed with patience still at 2, so the cutter's failure does not wait for
  // patience to run out.
  EXPECT_EQ(wart.IboHitPoint.HitPoint, 2);
  auto once = wart._IboMaterialChanger.Next(before);
  EXPECT_EQ(wart._MeshRenderer->sharedMaterial(), wart._IboMaterialChanger.Next(once));
}

TEST(IboMaterialChangerTest, StepsUpItsLadderAndStaysAtTheTopOrOffTheLadders) {
  auto w0 = engine::Material::Create("w0"), w1 = engine::Material::Create("w1");
  auto b0 = engine::Material::Create("b0"), b1 = engine::Material::Create("b1");
  auto other = engine::Material::Create("other");
  Velmora::IboMaterialChanger changer{{w0, w1}, {b0, b1}};
  // Both ladders end at their second material: w1 stays w1 and does not cross over to b0. A
  // material on neither ladder, or null, comes back unchanged.
  struct Case {
    engine::MaterialPtr from, to;
  } cases[] = {{w0, w1}, {w1, w1}, {b0, b1}, {b1, b1}, {other, other}, {nullptr, nullptr}};
  for (const Case& c : cases) EXPECT_EQ(changer.Next(c.from), c.to) << (c.from ? c.from->name : "null");
}

}  // namespace
}  // namespace gametest
