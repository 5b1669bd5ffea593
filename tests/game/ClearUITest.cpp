// The result screen: its timeline, the gauges and their reveals, and the
// reward choice where the first way taken wins.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/ButtonGetCoin.h"
#include "game/progression/ButtonGetIt.h"
#include "game/progression/ButtonLoseIt.h"
#include "game/progression/ButtonGetRewordCoin.h"
#include "game/progression/ClearUI.h"
#include "game/progression/NewToolView.h"
#include "game/progression/RouletPanel.h"
#include "game/progression/ToolGetUI.h"
#include "tests/game/UIManagerTestFixture.h"

namespace gametest {
namespace {

using Velmora::StageType;

// Puts the result screen on a stage worth 40 coins, with gauge ranges given in percent. The tests
// step through its timeline and look just before and just after each change.
class ClearUITest : public ScreensFixture {
 protected:
  // The flags and gauges are set before the screens are built. Until this has run, `clear` is
  // null.
  Velmora::Stage& Setup(int toolBegin, int toolEnd, int skinBegin, int skinEnd, bool roulette = true) {
    master->IsMultiStageMode = false;
    master->UseRewardRoulette = roulette;
    Velmora::Stage& s = UseStage({StageType::Cotton}, 40);
    s.BeginNewToolGauge = toolBegin;
    s.EndNewToolGauge = toolEnd;
    s.BeginSkinGauge = skinBegin;
    s.EndSkinGauge = skinEnd;
    BuildScreens();
    clear = ui->ClearUI();
    return s;
  }
  // A null object counts as hidden, and so does one whose parent is inactive.
  bool Active(const engine::GameObject* go) const { return go && go->activeInHierarchy(); }
  bool RouletteShown() const { return Active(&ui->RouletPanel()->gameObject()); }
  bool ToolRevealShown() const { return Active(&ui->ToolGetUI()->gameObject()); }
  Velmora::ClearUI* clear = nullptr;
};

TEST_F(ClearUITest, WithoutAFullGaugeTheRouletteComesUpAfterFourAndAHalfSeconds) {
  Setup(20, 40, 10, 30);
  clear->ShowResult();
  host.StepSeconds(1.4);
  EXPECT_FALSE(Active(&clear->gameObject()));
  host.StepSeconds(0.2);
  EXPECT_TRUE(Active(&clear->gameObject()));
  EXPECT_EQ(clear->_CoinText->text, "+40");
  EXPECT_EQ(clear->_TextRewordCoin->text, "+120");
  EXPECT_EQ(clear->_ImageResultBase->transform().localScale(), engine::Vector3(0));
  // The steps add up: 1.4 + 0.2 + 2.75 = 4.35 s, then 4.6 s after the next one, which brackets the
  // roulette's start at 4.5 s.
  host.StepSeconds(2.75);  // 4.35 s
  EXPECT_FALSE(RouletteShown());
  EXPECT_EQ(clear->_TextGaugeNewSkin->text, "30%");
  // A full gauge fills only 0.95 of the image, so 40 percent shows as 0.38.
  EXPECT_NEAR(clear->_ImageGaugeItem->fillAmount, 0.40f * 0.95f, 1e-4f);
  host.StepSeconds(0.25);  // 4.6 s
  EXPECT_TRUE(RouletteShown());
  EXPECT_EQ(clear->_ImageResultBase->transform().localScale(), engine::Vector3(1));
  // The roulette brings its own buttons; the screen's own stay hidden.
  host.StepSeconds(3);
  EXPECT_FALSE(Active(&clear->_ButtonGetRewordCoin->gameObject()));
  EXPECT_FALSE(Active(&clear->_ButtonContinue->gameObject()));
}

TEST_F(ClearUITest, AFullSkinGaugeCountsUpThenRevealsTheNextSkinAndWaitsForIt) {
  Setup(0, 20, 80, 100);
  master->SetSkinIndex(8);  // row 8: the tweezers' skin 1
  clear->ShowResult();
  std::vector<int> shown;  // every value the label showed, in order
  for (int i = 0; i < 3.4 * 60; ++i) {
    host.Step();
    // While the screen is hidden its label is not read, so only values a player could see are
    // recorded.
    if (!clear->gameObject().activeInHierarchy()) continue;
    const int v = std::stoi(clear->_TextGaugeNewSkin->text);
    // Repeats on successive frames are folded into one, so the list must come out as 80, 81, up to
    // 100; a skipped number or a step back fails the comparison.
    if (shown.empty() || shown.back() != v) shown.push_back(v);
  }
  std::vector<int> expected;
  for (int v = 80; v <= 100; ++v) expected.push_back(v);
  EXPECT_EQ(shown, expected);
  EXPECT_FALSE(ToolRevealShown());
  host.StepSeconds(0.45);  // 0.5 s after the gauge
  ASSERT_TRUE(ToolRevealShown());
  Velmora::ToolGetUI& reveal = *ui->ToolGetUI();
  EXPECT_EQ(reveal.ToolSkinStageType, StageType::BugTweezers);
  EXPECT_EQ(reveal.ToolSkinIndex, 1);
  EXPECT_TRUE(Active(ui->NewToolView()->_BugTweezers.get()));
  EXPECT_FALSE(Active(&clear->gameObject()));

  // Far longer than the 4.5 s after which the roulette would otherwise come up.
  host.StepSeconds(10);  // the result waits for the reveal
  EXPECT_FALSE(RouletteShown());
  reveal.OnTriggerLoseIt();
  EXPECT_EQ(master->GetSkinIndex(), 9);  // passed over for good
  EXPECT_FALSE(ToolRevealShown());
  EXPECT_TRUE(Active(&clear->gameObject()));
  host.StepSeconds(1.5);
  EXPECT_TRUE(RouletteShown());
}

// A full gauge alone opens no reveal. After 7 s in all, the roulette has come up as if the gauge
// were not full.
TEST_F(ClearUITest, AFullToolGaugeWithoutAPrizeShowsNoIconAndGoesOn) {
  Setup(60, 100, 0, 10);  // the stage table gives this stage no prize
  clear->ShowResult();
  host.StepSeconds(4.0);
  EXPECT_FALSE(Active(clear->_IconQuestion.get()));
  for (auto* icon : {&clear->_IconCotton, &clear->_IconLaser, &clear->_IconCoin}) EXPECT_FALSE(Active(icon->get()));
  host.StepSeconds(3.0);
  EXPECT_FALSE(ToolRevealShown());
  EXPECT_TRUE(RouletteShown());
}

TEST_F(ClearUITest, TheCoinBonusPaysThreeHundredWhateverTheRewardWas) {
  Velmora::Stage& stage = Setup(60, 100, 0, 10, false);
  SetStageNum(19);  // every twentieth stage's prize is the coin bundle
  // Every entry but the one at the stage number is None, so the coin bundle can only come from
  // index 19.
  manager->StageClearGetItems.assign(1000, StageType::None);
  manager->StageClearGetItems[19] = StageType::Coin;
  clear->ShowResult();
  host.StepSeconds(4.0);
  EXPECT_TRUE(Active(clear->_IconCoin.get()));
  host.StepSeconds(1.5);
  ASSERT_TRUE(ToolRevealShown());
  // The bonus replaces the stage's 40 coins and is not added to them, which would give 340.
  EXPECT_EQ(stage.StageClearCoin, 300);
  EXPECT_EQ(clear->_CoinText->text, "+300");
  EXPECT_TRUE(Active(&ui->ToolGetUI()->_TextBonusCoin->gameObject()));
  // Without the reward switch only the free take is offered.
  host.StepSeconds(3);
  EXPECT_TRUE(Active(&ui->ToolGetUI()->_ButtonGetItTool_Free->gameObject()));
  EXPECT_FALSE(Active(&ui->ToolGetUI()->_ButtonLoseItTool->gameObject()));
  ui->ToolGetUI()->OnTriggerGetItToolFree();
  host.StepSeconds(0.2);
  EXPECT_TRUE(Active(&clear->_ButtonGetRewordCoin->gameObject()));
  // The plain take counts only once its button has faded in, so the test waits before using it.
  host.StepSeconds(2.5);
  clear->OnTriggerButtonGetCoin();
  host.StepSeconds(0.3);
  EXPECT_EQ(master->Coin(), 300);
}

TEST_F(ClearUITest, WithoutTheRouletteTheFirstWayOfTakingTheRewardWins) {
  Setup(10, 20, 10, 20, false);
  clear->ShowResult();
  host.StepSeconds(4.3);  // 0.125 s after the tool gauge the choice comes up
  ASSERT_TRUE(Active(&clear->_ButtonGetRewordCoin->gameObject()));
  EXPECT_FALSE(Active(&clear->_ButtonContinue->gameObject()));
  host.StepSeconds(1.2);
  ASSERT_TRUE(Active(&clear->_ButtonContinue->gameObject()));
  EXPECT_FALSE(clear->TappableGetCoin);
  // At 5.5 s the button is visible but TappableGetCoin is still false, so neither the trigger nor
  // the coins may change.
  Tap(clear->_ButtonContinue->gameObject());  // still fading in: nothing
  host.StepSeconds(0.5);
  EXPECT_FALSE(clear->Triggered);
  EXPECT_EQ(master->Coin(), 0);

  host.StepSeconds(0.6);
  EXPECT_TRUE(clear->TappableGetCoin);
  Tap(clear->_ButtonContinue->gameObject());
  // Three takes are tried: two taps and the ad. Only the first pays, so the balance is 40, not 80
  // for a second tap or 160 with the tripled reward on top.
  Tap(clear->_ButtonContinue->gameObject());
  EXPECT_TRUE(clear->Triggered);
  EXPECT_FALSE(Active(&clear->_ButtonGetRewordCoin->gameObject()));
  clear->OnSuccess();  // the tripling ad, watched after the plain tap
  host.StepSeconds(0.3);
  EXPECT_EQ(master->Coin(), 40);
  EXPECT_FALSE(Active(&clear->gameObject()));
}

TEST_F(ClearUITest, TheTriplingAdPaysThreeTimesAtOnce) {
  Setup(10, 20, 10, 20, false);
  clear->ShowResult();
  host.StepSeconds(4.3);
  // At 4.3 s the plain button is not up yet, but the ad's reward of 3 * 40 = 120 is accepted at
  // once.
  clear->OnSuccess();  // no wait for the plain button's fade
  EXPECT_EQ(clear->_CoinText->text, "+120");
  host.StepSeconds(0.3);
  EXPECT_EQ(master->Coin(), 120);
  // A plain take after the ad must add nothing; the 2 s leave time for a late payment to show in
  // the balance.
  clear->OnTriggerButtonGetCoin();
  host.StepSeconds(2);
  EXPECT_EQ(master->Coin(), 120);
}

TEST_F(ClearUITest, WithTheRouletteOnTheTriplingButtonNeverShows) {
  Setup(10, 20, 10, 20, true);
  clear->ShowResult();
  // Looks at every frame, because a button that flashed up briefly would be missed by a single
  // check at the end.
  for (int i = 0; i < 8 * 60; ++i) {
    host.Step();
    ASSERT_FALSE(Active(&clear->_ButtonGetRewordCoin->gameObject())) << "frame " << i;
  }
  EXPECT_TRUE(RouletteShown());
}

TEST_F(ClearUITest, OnceEverySkinIsHandedOutAFullSkinGaugeRevealsNothing) {
  Setup(0, 20, 90, 100);
  // At index 16 no skin is left to reveal, so the full gauge must neither hold up the roulette nor
  // move the index on.
  master->SetSkinIndex(16);
  clear->ShowResult();
  host.StepSeconds(6);
  EXPECT_FALSE(ToolRevealShown());
  EXPECT_TRUE(RouletteShown());
  EXPECT_EQ(master->GetSkinIndex(), 16);
}

}  // namespace
}  // namespace gametest
