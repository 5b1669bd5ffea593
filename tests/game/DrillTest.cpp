// The drill on hard wax and gold ore: a drill resting on a lump breaks it at
// the shake lock's pace, each hit freezes the drag for two frames, the last
// hit takes the lump out of the stage, and a finished step breaks nothing.
#include "tests/game/GameSceneFixture.h"

#include <vector>

#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEffect.h"
#include "game/scene/TargetFactory.h"
#include "game/tools/Earpick.h"
#include "game/tools/GoldOre.h"
#include "game/tools/Katakuso.h"

namespace gametest {
namespace {

// Each test puts one breakable lump under the stage, rests a trigger sphere on it and steps the
// host, reading the result from the lump's state and from the trays. The fixture first hands the
// master its earpick and both trays, because a hit reports through these shared objects. A test
// then adds its lump and drill, calls Ready and only afterwards steps time.
class DrillTest : public CoreFixture {
 protected:
  DrillTest() {
    stageObject = &engine::GameObject::Create("Stage", &manager->transform());
    auto& rig = engine::GameObject::Create("Earpick");
    earpick = &rig.AddComponent<Velmora::Earpick>();
    earpick->set_enabled(false);  // its contact rules only
    master->_EarPick = earpick;
    tray = &engine::GameObject::Create("KatakusoOnTray");
    // Both trays start hidden, so the one found active at the end tells whether wax or coins were
    // paid out.
    tray->SetActive(false);
    master->_KatakusoOnTray = tray;
    coins = &engine::GameObject::Create("CoinsOnTray");
    coins->SetActive(false);
    master->_CoinsOnTray = coins;
  }
  template <class Wax>
  Wax& Lump(const char* kind) {
    return *Velmora::TargetFactory::BuildTarget(kind, stageObject->transform(), {0, 0, 0}).template GetComponent<Wax>();
  }
  // A radius of 0.2 around y 0.06 spans -0.14 to 0.26, so the sphere covers the origin where Lump
  // builds its target.
  engine::GameObject& Drill(engine::Vector3 at) {
    auto& go = engine::GameObject::Create("Drill");
    go.set_tag("DrillTool");
    go.transform().set_position(at);
    auto& c = go.AddComponent<engine::SphereCollider>();
    c.radius = 0.2f;
    c.isTrigger = true;
    return go;
  }
  /// Game times of the hits in `seconds`.
  std::vector<double> Hits(const Velmora::BreakableWax& wax, double seconds) {
    std::vector<double> at;
    int seen = wax.ViewObjectIndex;
    const double start = host.engine().time().time;
    while (host.engine().time().time - start < seconds) {
      host.Step();
      // The index is sampled once per frame, so a hit is dated by the step that changed it.
      if (wax.ViewObjectIndex != seen) {
        seen = wax.ViewObjectIndex;
        at.push_back(host.engine().time().time);
        EXPECT_EQ(earpick->FrameStop, 2);
      }
    }
    return at;
  }
  engine::GameObject* stageObject = nullptr;
  engine::GameObject* tray = nullptr;
  engine::GameObject* coins = nullptr;
  Velmora::Earpick* earpick = nullptr;
};

TEST_F(DrillTest, ADrillRestingOnALumpBreaksItAtTheShakeLocksPaceUntilItLeavesTheStage) {
  auto& wax = Lump<Velmora::Katakuso>("Katakuso");
  Drill({0, 0.06f, 0});
  Ready();
  const std::vector<double> hits = Hits(wax, 1.5);
  // Equal counts show that 1.5 seconds is enough for every stage and that the resting drill scores
  // nothing after the last one.
  ASSERT_EQ(hits.size(), wax._BreakStages.size());
  for (size_t i = 1; i < hits.size(); ++i) {
    EXPECT_GT(hits[i] - hits[i - 1], 0.13) << i;
    EXPECT_LT(hits[i] - hits[i - 1], 0.22) << i;
  }
  EXPECT_TRUE(wax._IsGet);
  // Leaving the stage means losing the parent: the lump's own object stays active while its stage
  // views are hidden.
  EXPECT_EQ(wax.transform().parent(), nullptr);
  EXPECT_TRUE(wax.gameObject().activeSelf());
  for (auto& stage : wax._BreakStages) EXPECT_FALSE(stage->activeSelf());
  EXPECT_TRUE(tray->activeSelf());
  EXPECT_FALSE(coins->activeSelf());
}

TEST_F(DrillTest, GoldOrePaysCoinsAndItsSparkleGoesOutAfterTheLastHit) {
  auto& ore = Lump<Velmora::GoldOre>("GoldOre");
  // Read before the first hit, since the hits shift the sparkle.
  const float z0 = ore._Kirakira->transform().localPosition().z;
  Drill({0, 0.06f, 0});
  Ready();
  // Stopping on the very frame of the last hit matters, because the sparkle is still active then
  // and is off 0.6 seconds later.
  ASSERT_TRUE(host.StepUntil([&] { return ore._IsGet; }, 1.0));
  EXPECT_EQ(ore.ViewObjectIndex, 3);
  EXPECT_TRUE(coins->activeSelf());
  EXPECT_FALSE(tray->activeSelf());
  EXPECT_NEAR(ore._Kirakira->transform().localPosition().z, z0 + 0.2f, 1e-4f);  // two stages moved it
  EXPECT_TRUE(ore._Kirakira->gameObject().activeSelf());
  host.StepSeconds(0.6);
  EXPECT_FALSE(ore._Kirakira->gameObject().activeSelf());
}

TEST_F(DrillTest, OnceTheStepIsFinishedContactsBreakNothing) {
  auto& wax = Lump<Velmora::Katakuso>("Katakuso");
  // Set before any step runs, so even the first contact finds the step finished.
  earpick->getFlag = true;
  Drill({0, 0.06f, 0});
  Ready();
  EXPECT_TRUE(Hits(wax, 0.5).empty());
  EXPECT_EQ(earpick->FrameStop, 0);
}

}  // namespace
}  // namespace gametest
