// The UI manager holds every screen the builder makes, and the small screens
// of the stage: start, retry, loading and the level label.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/progression/ClearUI.h"
#include "game/ui/LevelUI.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/RetryUI.h"
#include "game/ui/StageProgressUI.h"
#include "game/ui/StartButton.h"
#include "tests/game/UIManagerTestFixture.h"

namespace gametest {
namespace {

class UIManagerTest : public ScreensFixture {
 protected:
  // The stage number is set before the screens are built, as the level label is checked without
  // any further update. It counts from zero, so 6 reads as \"Stage 7\".
  void SetUp() override {
    UseStage();
    SetStageNum(6);
    BuildScreens();
  }
};

TEST_F(UIManagerTest, TheBuilderHandsOverEveryScreenOfTheStageAndItsRewards) {
  EXPECT_NE(ui->ClearUI(), nullptr);
  EXPECT_NE(ui->RetryUI(), nullptr);
  EXPECT_NE(ui->CoinUI(), nullptr);
  EXPECT_NE(ui->StartButton(), nullptr);
  EXPECT_NE(ui->StageProgressUI(), nullptr);
  EXPECT_NE(ui->SkipUI(), nullptr);
  EXPECT_NE(ui->NewToolView(), nullptr);
  EXPECT_NE(ui->NewSkinView(), nullptr);
  EXPECT_NE(ui->TutorialFinger(), nullptr);
  EXPECT_NE(ui->ToolGetUI(), nullptr);
  EXPECT_NE(ui->CanvasToolGetBG(), nullptr);
  EXPECT_NE(ui->SkinGetUI(), nullptr);
  EXPECT_NE(ui->VipCustomerUI(), nullptr);
  EXPECT_NE(ui->ToolGetBG(), nullptr);
  EXPECT_NE(ui->SkinGetBG(), nullptr);
  EXPECT_NE(ui->LevelUI(), nullptr);
  EXPECT_NE(ui->RouletPanel(), nullptr);
  EXPECT_NE(ui->LoadingUI(), nullptr);
  // When the stage starts: no result, no retry, no progress.
  EXPECT_FALSE(ui->ClearUI()->gameObject().activeSelf());
  EXPECT_FALSE(ui->RetryUI()->gameObject().activeSelf());
  EXPECT_FALSE(ui->StageProgressUI()->gameObject().activeSelf());
  EXPECT_EQ(ui->LevelUI()->Text->text, "Stage 7");
  // Raises the number shown by one, from 7 to 8, without the screens being built again.
  ui->LevelUI()->AddLevel();
  EXPECT_EQ(ui->LevelUI()->Text->text, "Stage 8");
}

TEST_F(UIManagerTest, AFailShowsTheRetryScreenFadingIn) {
  // The progress display starts hidden, so it is switched on first; otherwise finding it hidden
  // after the fail would prove nothing.
  ui->StageProgressUI()->gameObject().SetActive(true);
  ui->OnRetryUI();
  EXPECT_FALSE(ui->StageProgressUI()->gameObject().activeSelf());
  // An ASSERT, so the test ends here if the screen did not come up and the fade is not measured on
  // a hidden screen.
  ASSERT_TRUE(ui->RetryUI()->gameObject().activeSelf());
  engine::CanvasGroup& icon = *ui->RetryUI()->ImageIconCanvasGroup;
  EXPECT_EQ(icon.alpha, 0.0f);
  // The icon starts fully transparent and has to be opaque by now; the extra 0.05 s leaves room
  // for the last frame of the fade.
  host.StepSeconds(1.05);
  EXPECT_FLOAT_EQ(icon.alpha, 1.0f);
}

TEST_F(UIManagerTest, TheRevealBackdropsTakeTurns) {
  // Each call has to turn its own backdrop on and the other one off, so the two are never seen
  // together. The second call starts with the tool backdrop showing, which tests the hiding.
  ui->SetToolGetBG();
  EXPECT_TRUE(ui->ToolGetBG()->activeSelf());
  EXPECT_FALSE(ui->SkinGetBG()->activeSelf());
  ui->SetSkinGetBG();
  EXPECT_FALSE(ui->ToolGetBG()->activeSelf());
  EXPECT_TRUE(ui->SkinGetBG()->activeSelf());
}

TEST_F(UIManagerTest, TheLoadingSpinnerTurnsOnceASecondUntilHidden) {
  Velmora::LoadingUI& loading = *ui->LoadingUI();
  loading.Show();
  loading.Show();  // one spin, not two
  // At one turn a second, 0.25 s gives 0.25 * 360 = 90 degrees. The tolerance of 3 degrees is the
  // way turned in about 1/120 s.
  host.StepSeconds(0.25);
  EXPECT_NEAR(loading.Indicator->transform().localEulerAngles().z, 90.0f, 3.0f);
  // One more second is one full turn: 90 + 360 = 450 degrees, which reads as 90 again. A spin that
  // stopped after its first turn would stand at another angle.
  host.StepSeconds(1.0);
  EXPECT_NEAR(loading.Indicator->transform().localEulerAngles().z, 90.0f, 3.0f);
  loading.Hide();
  EXPECT_FALSE(loading.gameObject().activeSelf());
  // Hiding the object is not enough: the sequence has to end too, or it would go on turning a
  // spinner that nobody sees.
  EXPECT_FALSE(loading.LoadingSequence.IsActive());
}

TEST_F(UIManagerTest, TheStartButtonHidesItselfWhenTapped) {
  Velmora::StartButton& start = *ui->StartButton();
  start.Show();
  host.Step();
  // The tap lands on the first child, while the object expected to hide is the parent that carries
  // the StartButton component.
  Tap(start.transform().GetChild(0)->gameObject());
  EXPECT_FALSE(start.gameObject().activeSelf());
}

}  // namespace
}  // namespace gametest
