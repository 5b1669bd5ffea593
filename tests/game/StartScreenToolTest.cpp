// Before play the tool is out of sight: on the start screen (and in the room
// view a later stage opens on) the patient sits alone in the room; the
// stage's entrance brings the tool in with play.
#include "game/tools/Earpick.h"
#include "tests/game/GameSceneFixture.h"

namespace gametest {
namespace {

class StartScreenToolTest : public GameSceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(StartScreenToolTest, TheToolComesOnlyWithPlay) {
  SetStageNum(GetParam());
  LoadGame();
  ASSERT_TRUE(StepToStartButton());
  Velmora::Earpick* earpick = gm().EarPick();
  ASSERT_NE(earpick, nullptr);
  EXPECT_FALSE(earpick->gameObject().activeInHierarchy());
  ASSERT_TRUE(StartStage());
  EXPECT_TRUE(earpick->gameObject().activeInHierarchy());
  ASSERT_NE(earpick->MoveObject.get(), nullptr);
  EXPECT_TRUE(earpick->MoveObject->activeInHierarchy());
}

// The first stage's start screen; the fourth's room view.
INSTANTIATE_TEST_SUITE_P(SavedStage, StartScreenToolTest, ::testing::Values(0, 3));

}  // namespace
}  // namespace gametest
