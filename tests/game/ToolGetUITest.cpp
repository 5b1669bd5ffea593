// The new-tool and tool-skin reveal: which buttons come when, the lose-it
// guard, what a skin costs and what letting it go does.
#include "engine/app/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "game/progression/ButtonGetIt.h"
#include "game/progression/ButtonLoseIt.h"
#include "game/progression/NewToolView.h"
#include "game/progression/ToolGetUI.h"
#include "tests/game/UIManagerTestFixture.h"

namespace gametest {
namespace {

using Velmora::StageType;

// Every test starts a reveal through `view`, presses the buttons through `reveal` and reads from
// `calls` how often the reveal handed control back.
class ToolGetUITest : public ScreensFixture {
 protected:
  void SetUp() override {
    // The rewarded reveals play the dummy ads of a development build.
    host.engine().application().buildFlavour = engine::BuildFlavour::Development;
    UseStage();
    // The screens exist only after this call, so `view` and `reveal` are fetched from `ui` below
    // it.
    BuildScreens();
    view = ui->NewToolView();
    reveal = ui->ToolGetUI();
  }
  // Unlike a check of activeSelf, this is false for a button whose own flag is on while a panel
  // above it is hidden. A null pointer counts as inactive.
  static bool Active(const engine::Behaviour* b) { return b && b->gameObject().activeInHierarchy(); }
  int calls = 0;
  // The callback keeps a pointer to the fixture, so calls add up over all the reveals of one test.
  std::function<void()> Counter() {
    return [this] { ++calls; };
  }
  Velmora::NewToolView* view = nullptr;
  Velmora::ToolGetUI* reveal = nullptr;
};

TEST_F(ToolGetUITest, ARewardedToolOffersTheTakeThenTheLoseItWhichWaitsForItsFade) {
  // The switch is set before the reveal starts, because the choice between the rewarded and the
  // free button is checked right after the start.
  master->UseRewardGetTool = true;
  view->StartViewNewTool(StageType::Laser, Counter());
  EXPECT_TRUE(Active(reveal->_ButtonGetItTool.get()));
  EXPECT_FALSE(Active(reveal->_ButtonGetItTool_Free.get()));
  EXPECT_FALSE(Active(reveal->_ButtonLoseItTool.get()));
  // The lose-it button is already active now, but being visible is not enough: a press at 1.25 +
  // 0.75 = 2 s is ignored and the reveal stays open.
  host.StepSeconds(1.25);
  EXPECT_TRUE(Active(reveal->_ButtonLoseItTool.get()));
  host.StepSeconds(0.75);  // 2 s: still fading in
  reveal->OnTriggerLoseItTool();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Active(reveal));
  host.StepSeconds(0.3);  // 2.3 s
  // The first press leaves the reveal. The repeated press and the press of another button must not
  // run the callback again, or the game would move on twice.
  reveal->OnTriggerLoseItTool();
  reveal->OnTriggerLoseItTool();
  reveal->OnTriggerGetItToolFree();
  EXPECT_EQ(calls, 1);  // the reveal is left once
  EXPECT_FALSE(Active(reveal));
  EXPECT_TRUE(Active(ui->ClearUI()));
}

TEST_F(ToolGetUITest, WithoutTheRewardSwitchOnlyTheFreeTakeIsOffered) {
  view->StartViewNewTool(StageType::Drill, Counter());
  // Five seconds is well past the time at which the lose-it button comes in a rewarded reveal, so
  // its absence here is not a matter of waiting longer.
  host.StepSeconds(5);
  EXPECT_TRUE(Active(reveal->_ButtonGetItTool_Free.get()));
  EXPECT_FALSE(Active(reveal->_ButtonGetItTool.get()));
  EXPECT_FALSE(Active(reveal->_ButtonLoseItTool.get()));
  EXPECT_TRUE(view->_DrillTool->activeInHierarchy());
  reveal->OnTriggerGetItToolFree();
  EXPECT_EQ(calls, 1);
}

TEST_F(ToolGetUITest, ASecondRevealShowsOnlyItsOwnModel) {
  view->StartViewToolSkin(StageType::BugTweezers, 1, Counter());
  host.StepSeconds(3);
  // The first reveal has to be left before the next begins; the three seconds let the lose-it
  // guard run out so that this press counts.
  reveal->OnTriggerLoseIt();
  view->StartViewNewTool(StageType::Cotton, Counter());
  EXPECT_TRUE(view->_CottonSwab->activeInHierarchy());
  EXPECT_FALSE(view->_BugTweezers->activeInHierarchy());
  // A model that neither reveal asked for has to be off as well.
  EXPECT_FALSE(view->_Disinfect->activeInHierarchy());
}

TEST_F(ToolGetUITest, APrizeWithoutAPreviewGoesOnAtOnce) {
  // None and Pick give two calls and the Coin skin below a third. No time is stepped, so each
  // callback has to run inside the start call itself.
  for (StageType t : {StageType::None, StageType::Pick}) view->StartViewNewTool(t, Counter());
  view->StartViewToolSkin(StageType::Coin, 1, Counter());
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(Active(reveal));
}

TEST_F(ToolGetUITest, WithoutALoadedAdTheSkinButtonDoesNothingAndStaysUsable) {
  // A value other than the default lets the test see that the index is neither advanced nor reset.
  // StartAds() is not called, so the press below finds no ad to play.
  master->SetSkinIndex(4);
  view->StartViewToolSkin(StageType::Cotton, 1, Counter());
  host.StepSeconds(3);
  reveal->OnTriggerGetIt();
  host.StepSeconds(1);
  EXPECT_TRUE(Active(reveal));
  EXPECT_TRUE(Active(reveal->_ButtonGetIt.get()));
  EXPECT_EQ(master->GetEnabledToolSkin(StageType::Cotton, 1), 0);
  EXPECT_EQ(master->GetSkinIndex(), 4);
  EXPECT_EQ(calls, 0);
}

TEST_F(ToolGetUITest, AWatchedAdEquipsTheSkinAndLettingOneGoPassesItOver) {
  StartAds();
  master->SetSkinIndex(4);
  view->StartViewToolSkin(StageType::Cotton, 1, Counter());
  host.StepSeconds(3);
  reveal->OnTriggerGetIt();
  // The skin is granted once the ad is closed: it is then enabled and selected, the callback runs,
  // and the index goes from 4 to 5.
  CloseAd();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(master->GetEnabledToolSkin(StageType::Cotton, 1), 1);
  EXPECT_EQ(master->GetSelectToolSkin(StageType::Cotton), 1);
  EXPECT_EQ(master->GetSkinIndex(), 5);

  view->StartViewToolSkin(StageType::Cutter, 1, Counter());
  host.StepSeconds(3);
  // Letting the skin go still moves the index on, from 5 to 6, though the skin is neither enabled
  // nor selected. The callback runs here too, which brings the running total to 2.
  reveal->OnTriggerLoseIt();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(master->GetEnabledToolSkin(StageType::Cutter, 1), 0);
  EXPECT_EQ(master->GetSelectToolSkin(StageType::Cutter), 0);
  EXPECT_EQ(master->GetSkinIndex(), 6);
}

}  // namespace
}  // namespace gametest
