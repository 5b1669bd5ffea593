// The swab and the flakes: a touched flake goes to the swab's tip, the last
// flake of a group follows by itself, a flake on the swab is never picked
// again, the named pieces vanish, and a new cotton step empties the swab.
#include "tests/game/GameSceneFixture.h"

#include "engine/physics/CapsuleCollider.h"
#include "game/scene/TargetFactory.h"
#include "game/scene/ToolSkins.h"
#include "game/tools/CottonSwab.h"
#include "game/tools/Earpick.h"
#include "game/tools/Porokuso.h"

namespace gametest {
namespace {

using Velmora::Porokuso;

class CottonSwabTest : public CoreFixture {
 protected:
  CottonSwabTest() {
    stageObject = &engine::GameObject::Create("Stage", &manager->transform());
    auto& rig = engine::GameObject::Create("Earpick");
    earpick = &rig.AddComponent<Velmora::Earpick>();
    earpick->set_enabled(false);
    master->_EarPick = earpick;
    swab = &engine::GameObject::Create("CottonSwab").AddComponent<Velmora::CottonSwab>();
    Velmora::ToolSkins::BuildCottonSwabSkins(*swab);
    swab->transform().set_position({50, 50, 50});
    earpick->CottonSwab = swab;
    group = &Velmora::TargetFactory::BuildTarget("Prokuso", stageObject->transform(), {0, 0, 0});
  }
  std::vector<Porokuso*> Flakes() { return group->GetComponentsInChildren<Porokuso>(); }
  /// Brings the swab's tip onto `flake` for a few frames, then away.
  void Touch(const Porokuso& flake) {
    const engine::Vector3 tipOffset = swab->_Collider->transform().position() - swab->transform().position();
    swab->transform().set_position(flake.transform().position() - tipOffset);
    host.Step(3);
    swab->transform().set_position({50, 50, 50});
    host.Step(3);
  }
  bool OnSwab(const Porokuso& f) { return f.transform().parent() == &swab->_Collider->transform(); }

  engine::GameObject* stageObject = nullptr;
  engine::GameObject* group = nullptr;
  Velmora::Earpick* earpick = nullptr;
  Velmora::CottonSwab* swab = nullptr;
};

TEST_F(CottonSwabTest, ATouchedFlakeSticksAndTheGroupsLastFlakeComesByItself) {
  Ready();
  host.Step();
  auto flakes = Flakes();
  ASSERT_EQ(flakes.size(), 3u);
  // The first piece is one of those that vanish on the swab.
  ASSERT_EQ(flakes[0]->gameObject().name(), "prokuso.001");
  engine::Ref<engine::GameObject> vanishing(&flakes[0]->gameObject());
  Touch(*flakes[0]);
  EXPECT_FALSE(vanishing);
  Touch(*flakes[1]);
  EXPECT_TRUE(OnSwab(*flakes[1]));
  EXPECT_EQ(stageObject->transform().childCount(), 1);
  // The last one is alone in its group now: it follows in the next frame.
  host.Step();
  EXPECT_TRUE(flakes[2]->_IsGet);
  EXPECT_TRUE(OnSwab(*flakes[2]));
  host.StepSeconds(1.1);
  // Stuck somewhere around the tip.
  EXPECT_LT(glm::length(flakes[1]->transform().localPosition() - swab->_Collider->center), 0.81f);
}

TEST_F(CottonSwabTest, AFlakeOnTheSwabIsNeverPickedAgainAndANewCottonStepEmptiesTheSwab) {
  Ready();
  host.Step();
  auto flakes = Flakes();
  Touch(*flakes[1]);
  ASSERT_TRUE(OnSwab(*flakes[1]));
  const engine::Vector3 stuck = flakes[1]->transform().localPosition();
  host.StepSeconds(1.1);
  const engine::Vector3 settled = flakes[1]->transform().localPosition();
  EXPECT_NE(stuck, settled);
  Touch(*flakes[1]);  // touched again while on the swab: nothing moves it
  host.StepSeconds(1.1);
  EXPECT_EQ(flakes[1]->transform().localPosition(), settled);

  engine::Ref<engine::GameObject> picked(&flakes[1]->gameObject());
  swab->CleanSwab();
  host.Step();
  EXPECT_FALSE(picked);
  EXPECT_EQ(swab->_Collider->transform().childCount(), 0);
}

}  // namespace
}  // namespace gametest
