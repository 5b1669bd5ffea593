// The tweezers' catch: the jaws reach for the bug, close, take it and draw
// back; the step is finished only when the whole catch has run, and until
// then other bugs can still be caught. Skins past the third keep their jaws.
#include "tests/game/GameSceneFixture.h"

#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "game/scene/TargetFactory.h"
#include "game/scene/ToolSkins.h"
#include "game/tools/BugTweezers.h"
#include "game/tools/Earpick.h"
#include "game/tools/Spider.h"
#include "game/tools/Worm.h"

namespace gametest {
namespace {

class BugTweezersTest : public CoreFixture {
 protected:
  BugTweezersTest() {
    stageObject = &engine::GameObject::Create("Stage", &manager->transform());
    auto& rig = engine::GameObject::Create("Earpick");
    earpick = &rig.AddComponent<Velmora::Earpick>();
    earpick->set_enabled(false);
    master->_EarPick = earpick;
    tweezers = &engine::GameObject::Create("BugTweezers").AddComponent<Velmora::BugTweezers>();
    Velmora::ToolSkins::BuildTweezersSkins(*tweezers);
    earpick->BugTweezers = tweezers;
  }
  Velmora::Worm& WormAt(engine::Vector3 at) {
    return *Velmora::TargetFactory::BuildTarget("Worm", stageObject->transform(), at).GetComponent<Velmora::Worm>();
  }
  engine::GameObject* stageObject = nullptr;
  Velmora::Earpick* earpick = nullptr;
  Velmora::BugTweezers* tweezers = nullptr;
};

TEST_F(BugTweezersTest, ACatchFinishesTheStepOnlyWhenItHasRunAndOtherBugsStayCatchable) {
  Velmora::Worm& first = WormAt({0, 0, 0});
  Velmora::Worm& second = WormAt({0.25f, 0, 0});
  Ready();
  host.Step(3);
  ASSERT_TRUE(first.NoTrigger);
  EXPECT_TRUE(earpick->NotMoveFlag);
  const float speed = first.Animator->speed;
  EXPECT_FALSE(earpick->getFlag);
  host.StepSeconds(0.5);  // reach and close: the bug is taken
  EXPECT_EQ(first.transform().parent(), &tweezers->MoveCatchObject()->transform());
  EXPECT_NEAR(first.Animator->speed, speed * 8, 1e-4f);
  EXPECT_FALSE(earpick->getFlag);
  EXPECT_TRUE(second.NoTrigger);  // still catchable while the first catch ran
  ASSERT_TRUE(host.StepUntil([&] { return earpick->getFlag; }, 1.5));
  // The bug whose catch ran last is the one held.
  EXPECT_EQ(tweezers->CatchedBug.get(), &second);
}

TEST_F(BugTweezersTest, TheJawsOfTheFirstSkinsMoveAndLaterSkinsKeepTheirPose) {
  Ready();
  tweezers->SetSkin(0);  // opens the jaws
  host.StepSeconds(0.6);
  tweezers->Close();
  host.StepSeconds(0.2);
  EXPECT_NEAR(tweezers->TweezersL()->transform().localPosition().z, Velmora::BugTweezers::CloseLocalPositionL.z, 1e-5f);
  tweezers->Open();
  host.StepSeconds(0.6);
  EXPECT_NEAR(tweezers->TweezersL()->transform().localPosition().z, Velmora::BugTweezers::OpenLocalPositionL.z, 1e-5f);
  tweezers->SetSkin(3);
  host.StepSeconds(0.6);
  const engine::Quaternion jaw = tweezers->TweezersL()->transform().localRotation();
  tweezers->Close();
  host.StepSeconds(0.2);
  EXPECT_EQ(tweezers->TweezersL()->transform().localRotation(), jaw);
}

TEST_F(BugTweezersTest, ASpiderWhoseGuideRayMissesTheWallKeepsItsPlace) {
  auto& spider = *Velmora::TargetFactory::BuildTarget("Spider", stageObject->transform(), {0, 0, 0})
                      .GetComponent<Velmora::Spider>();
  Ready();  // no ear wall in this scene
  host.Step(2);
  const engine::Vector3 still = spider.SpiderView->transform().position();
  host.Step(30);
  EXPECT_EQ(spider.SpiderView->transform().position(), still);
  EXPECT_TRUE(spider.Animator->IsInState("walk"));
}

}  // namespace
}  // namespace gametest
