// The cutter and the hairs: a snipped hair flies to the pile and shrinks
// there; snipped again on its way it is sent once more and shrinks again.
#include "tests/game/GameSceneFixture.h"

#include "engine/physics/SphereCollider.h"
#include "game/scene/TargetFactory.h"
#include "game/tools/EarHair.h"

namespace gametest {
namespace {

class EarHairTest : public CoreFixture {
 protected:
  EarHairTest() {
    stageObject = &engine::GameObject::Create("Stage", &manager->transform());
    pile = &engine::GameObject::Create("KePoint");
    pile->transform().set_position({5, -3, 1});
    master->_KePoint = pile;
    hair = &Velmora::TargetFactory::BuildTarget("Earhair", stageObject->transform(), {0, 0, 0});
    cutter = &engine::GameObject::Create("Cutter");
    cutter->set_tag("CutterPick");
    cutter->transform().set_position({50, 50, 50});
    auto& c = cutter->AddComponent<engine::SphereCollider>();
    c.radius = 0.25f;
    c.isTrigger = true;
  }
  void Snip() {
    cutter->transform().set_position(hair->transform().TransformPoint({0.05f, 0.16f, 0}));
    host.Step(3);
    cutter->transform().set_position({50, 50, 50});
    host.Step(3);
  }
  engine::GameObject* stageObject = nullptr;
  engine::GameObject* pile = nullptr;
  engine::GameObject* hair = nullptr;
  engine::GameObject* cutter = nullptr;
};

TEST_F(EarHairTest, AHairSnippedTwiceIsSentTwiceAndShrinksTwice) {
  Ready();
  Snip();
  ASSERT_EQ(hair->transform().parent(), &pile->transform());
  const float scaleAtCut = hair->transform().localScale().x;
  host.StepSeconds(0.3);
  Snip();  // caught again on its way
  EXPECT_EQ(hair->transform().parent(), &pile->transform());
  host.StepSeconds(1.2);
  EXPECT_NEAR(hair->transform().localScale().x, scaleAtCut * 0.8f * 0.8f, 1e-4f);
  const engine::Vector3 offset = hair->transform().position() - pile->transform().position();
  EXPECT_NEAR(offset.y, 0.0f, 1e-3f);  // it lies in the pile's plane
  EXPECT_LE(glm::length(offset), 1.0f);
}

}  // namespace
}  // namespace gametest
