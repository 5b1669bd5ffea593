// A stage's steps, counts and clean rule, and its ear.
#include "tests/game/GameSceneFixture.h"

#include "game/core/Ear.h"
#include "game/core/StageClearCheck.h"

namespace gametest {
namespace {

using Velmora::Stage;
using Velmora::StageClearCheck;
using Velmora::StageType;

class StageTest : public CoreFixture {
 protected:
  // Makes an object that bears its tag as its name too. Without a parent it hangs directly under
  // the stage; a parent given instead should itself lie under the stage if the object is to be
  // counted.
  engine::GameObject& Target(Stage& s, const char* tag, engine::Transform* parent = nullptr) {
    auto& go = engine::GameObject::Create(tag, parent ? parent : &s.transform());
    go.set_tag(tag);
    return go;
  }
};

TEST_F(StageTest, StepsAdvanceButNeverPastTheLast) {
  Stage& s = AddStage("Stage01", {StageType::Drill, StageType::Cotton});
  Ready();
  EXPECT_EQ(s.ClearNum(), 2);
  EXPECT_TRUE(s.HasCottonSwab());
  EXPECT_FALSE(s.HasEarHair());
  EXPECT_EQ(s.StageType(), StageType::Drill);
  s.StepStage();
  EXPECT_EQ(s.StageType(), StageType::Cotton);
  // The stage already stands on its last step, so this call has to change nothing: two steps give
  // a highest index of 1.
  s.StepStage();
  EXPECT_EQ(s.StageType(), StageType::Cotton);
  EXPECT_EQ(s.StageTypeIndex, 1);
}

TEST_F(StageTest, CountsSeeOnlyTargetsActiveInTheHierarchy) {
  Stage& s = AddStage("Stage01", {StageType::Laser});
  auto& group = engine::GameObject::Create("Group", &s.transform());
  Target(s, "Ibo");
  auto& hidden = Target(s, "Ibo");
  // This one sits a level deeper, so the count has to search the whole tree below the stage and
  // not just its direct children.
  Target(s, "Ibo", &group.transform());
  Ready();
  EXPECT_EQ(s.CountIbo(), 3);
  // The count falls from 3 to 2 through the object's own flag, then from 2 to 1 through its
  // parent's, although the grouped target's own flag stays on. The one left over keeps the laser
  // step from being clean.
  hidden.SetActive(false);
  EXPECT_EQ(s.CountIbo(), 2);
  group.SetActive(false);
  EXPECT_EQ(s.CountIbo(), 1);
  EXPECT_FALSE(StageClearCheck::IsClear(s));
}

TEST_F(StageTest, EachStepIsCleanWhenItsKindIsGone) {
  const struct {
    StageType type;
    const char* tag;
  } cases[] = {{StageType::Cotton, "prokuso"},
               {StageType::Laser, "Ibo"},
               {StageType::Cutter, "Earhair"},
               {StageType::Drill, "katakuso"},
               {StageType::Disinfect, "Pimple"}};
  int i = 0;
  for (const auto& c : cases) {
    Stage& s = AddStage("Stage" + std::to_string(++i), {c.type});
    auto& target = Target(s, c.tag);
    Target(s, "Ibo");  // another kind does not hold the step up
    // For the laser step the extra Ibo is of the step's own kind, so hiding the target would still
    // leave one and the last expectation could not hold.
    if (c.type == StageType::Laser) continue;
    EXPECT_FALSE(StageClearCheck::IsClear(s)) << c.tag;
    target.SetActive(false);
    EXPECT_TRUE(StageClearCheck::IsClear(s)) << c.tag;
  }
  // A bug step needs both worms and spiders gone.
  Stage& bugs = AddStage("StageBugs", {StageType::BugTweezers});
  auto& worm = Target(bugs, "Worm");
  auto& spider = Target(bugs, "Spider");
  // With the worm hidden and the spider still there the step is not yet clean, which shows that
  // one kind alone does not end it.
  worm.SetActive(false);
  EXPECT_FALSE(StageClearCheck::IsClear(bugs));
  spider.SetActive(false);
  EXPECT_TRUE(StageClearCheck::IsClear(bugs));
  // Steps without a tool never end.
  for (StageType t : {StageType::Pick, StageType::None, StageType::Coin})
    EXPECT_FALSE(StageClearCheck::IsClear(AddStage("StageNoTool", {t})));
}

TEST_F(StageTest, ItsOwnEarWinsOverTheEarType) {
  auto makeEar = [](const char* name) -> Velmora::Ear& {
    return engine::GameObject::Create(name).AddComponent<Velmora::Ear>();
  };
  manager->EarWhite = &makeEar("Ear_White");
  manager->EarBlack = &makeEar("Ear_Black");
  Stage& shared = AddStage("Stage01");
  // Both stages ask for the black ear, so the only difference between them is the ear that the
  // second one carries itself.
  shared.EarType = Velmora::EarType::Black;
  Stage& own = AddStage("Stage02");
  own.EarType = Velmora::EarType::Black;
  own.ear = &makeEar("OwnEar");
  Ready();
  EXPECT_EQ(shared.Ear(), manager->EarBlack.get());
  EXPECT_TRUE(shared.IsEarBlack());
  EXPECT_EQ(own.Ear(), own.ear.get());
  // The answer follows the ear in use and not the EarType field, which is still Black here.
  EXPECT_FALSE(own.IsEarBlack());
}

TEST_F(StageTest, AnEarWithoutBothInnerModelsKeepsThem) {
  auto& ear = engine::GameObject::Create("Ear_White").AddComponent<Velmora::Ear>();
  auto& single = engine::GameObject::Create("Single", &ear.transform());
  auto& multi = engine::GameObject::Create("Multi", &ear.transform());
  // The ear knows only its single model at first. The multi model already exists as a child, but
  // the switch goes by the two references, so asking for Multi has to leave both objects on:
  // hiding the single one could leave the ear with no inside at all.
  ear.EarInsideSingle = &single;
  Ready();
  ear.SetEarInsideType(Velmora::EarInsideType::Multi);
  EXPECT_TRUE(single.activeSelf());
  EXPECT_TRUE(multi.activeSelf());
  // From here both references are set, and each call shows the model asked for and hides the
  // other.
  ear.EarInsideMulti = &multi;
  ear.SetEarInsideType(Velmora::EarInsideType::Multi);
  EXPECT_FALSE(single.activeSelf());
  EXPECT_TRUE(multi.activeSelf());
  ear.SetEarInsideType(Velmora::EarInsideType::Single);
  EXPECT_TRUE(single.activeSelf());
  EXPECT_FALSE(multi.activeSelf());
}

}  // namespace
}  // namespace gametest
