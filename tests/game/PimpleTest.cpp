// The spray and the pimples: a held spray cures a pimple in two contacts
// about half a second apart, a ripe one goes at the first, and a finished
// step neither sprays nor cures.
#include "tests/game/GameSceneFixture.h"

#include <vector>

#include "engine/render/ParticleEffect.h"
#include "game/scene/TargetFactory.h"
#include "game/scene/ToolSkins.h"
#include "game/tools/Disinfect.h"
#include "game/tools/Earpick.h"
#include "game/tools/Pimple.h"

namespace gametest {
namespace {

using Velmora::Pimple;

// Each test builds its pimples under the stage object, so a pimple that has gone can be recognised
// by its lost parent. The spray is created with its skins here, and the tests only let time pass.
class PimpleTest : public CoreFixture {
 protected:
  PimpleTest() {
    stageObject = &engine::GameObject::Create("Stage", &manager->transform());
    auto& rig = engine::GameObject::Create("Earpick");
    earpick = &rig.AddComponent<Velmora::Earpick>();
    // The ear pick is disabled but still registered with the master, because the last test raises
    // its getFlag to mark the step as finished.
    earpick->set_enabled(false);
    master->_EarPick = earpick;
    spray = &engine::GameObject::Create("Disinfect").AddComponent<Velmora::Disinfect>();
    Velmora::ToolSkins::BuildDisinfectSkins(*spray);
  }
  /// A pimple of `kind` under the spray's stream.
  Pimple& Under(int kind) {
    // The variant selects the kind of pimple, and the same number is later the index into Umis.
    Velmora::TargetOptions options;
    options.variant = kind;
    return *Velmora::TargetFactory::BuildTarget("Pimple", stageObject->transform(), {0, -1.2f, 0},
                                                engine::math::Identity(), 1, options)
                .GetComponent<Pimple>();
  }
  engine::GameObject* stageObject = nullptr;
  Velmora::Earpick* earpick = nullptr;
  Velmora::Disinfect* spray = nullptr;
};

TEST_F(PimpleTest, AHeldSprayCuresAPimpleInTwoContactsAboutHalfASecondApart) {
  Pimple& pimple = Under(0);
  Ready();
  std::vector<double> cures;
  int left = pimple.PimpleHitPoint.PimplePoint;
  const double start = host.engine().time().time;
  bool sprayed = false;
  while (host.engine().time().time - start < 1.5) {
    host.Step();
    // Once seen active the stream counts as sprayed, even if it is off again when the loop ends.
    sprayed = sprayed || spray->DisinfectParticle->gameObject().activeSelf();
    // A cure is recorded at the frame where the points change, so the gap between the two entries
    // is the time between contacts.
    if (pimple.PimpleHitPoint.PimplePoint != left) {
      left = pimple.PimpleHitPoint.PimplePoint;
      cures.push_back(host.engine().time().time - start);
    }
  }
  ASSERT_EQ(cures.size(), 2u);
  EXPECT_GT(cures[1] - cures[0], 0.4);
  EXPECT_LT(cures[1] - cures[0], 0.6);
  EXPECT_TRUE(sprayed);
  EXPECT_EQ(pimple.transform().parent(), nullptr);
  EXPECT_NEAR(pimple.transform().localScale().x, 0.0f, 1e-4f);
}

// Ripe kinds leave with their points still at 2, so the points do not tell whether such a pimple
// is gone; the missing parent does.
TEST_F(PimpleTest, RipeKindsGoAtTheFirstContactWithoutACure) {
  for (int kind : {2, 3, 4}) {
    Pimple& pimple = Under(kind);
    Ready();
    // 0.4 seconds is shorter than the gap between two contacts, so the pimple must have gone at
    // the first.
    host.StepSeconds(0.4);
    EXPECT_EQ(pimple.transform().parent(), nullptr) << kind;
    EXPECT_EQ(pimple.PimpleHitPoint.PimplePoint, 2) << kind;
    EXPECT_TRUE(pimple.Umis[kind]->activeSelf()) << kind;
    host.StepSeconds(0.3);
  }
}

// The flag is raised before Ready, so it holds from the first frame. The pimple keeps both points
// and its parent, and the stream stays off.
TEST_F(PimpleTest, AFinishedStepNeitherSpraysNorCures) {
  Pimple& pimple = Under(0);
  earpick->getFlag = true;
  Ready();
  host.StepSeconds(1.0);
  EXPECT_EQ(pimple.PimpleHitPoint.PimplePoint, 2);
  EXPECT_EQ(pimple.transform().parent(), &stageObject->transform());
  EXPECT_FALSE(spray->DisinfectParticle->gameObject().activeSelf());
}

}  // namespace
}  // namespace gametest
