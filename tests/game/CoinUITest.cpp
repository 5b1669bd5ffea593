// The HUD's coin counter: one payment per scene, the label catching up with
// the saved balance, spending.
#include "engine/ui/Text.h"
#include "game/progression/CoinUI.h"
#include "tests/game/UIManagerTestFixture.h"

namespace gametest {
namespace {

class CoinUITest : public ScreensFixture {
 protected:
  void SetUp() override {
    UseStage();
    master->SetCoinNum(12345);
    BuildScreens();
    coins = ui->CoinUI();
    ASSERT_NE(coins, nullptr);
  }
  std::string Label() const { return coins->_Text->text; }
  Velmora::CoinUI* coins = nullptr;
};

TEST_F(CoinUITest, ShowsTheBalanceAsAPlainNumber) { EXPECT_EQ(Label(), "12345"); }

TEST_F(CoinUITest, PaysOncePerSceneAndTheLabelCatchesUpInOneSecond) {
  coins->AddCoin(90);
  EXPECT_EQ(master->Coin(), 12435);  // saved before the label moves
  EXPECT_EQ(Tidekit::IOUtility::EncryptedPrefs::LoadEncryptedInt("CoinNum", 0), 12435);
  host.StepSeconds(0.5);
  const int halfway = std::stoi(Label());
  EXPECT_GT(halfway, 12345);
  EXPECT_LT(halfway, 12435);
  host.StepSeconds(0.6);
  EXPECT_EQ(Label(), "12435");

  coins->AddCoin(500);  // a second way of taking the reward
  host.StepSeconds(1.2);
  EXPECT_EQ(master->Coin(), 12435);
  EXPECT_EQ(Label(), "12435");
}

TEST_F(CoinUITest, SpendingTheWholeBalanceCountsDownToZero) {
  coins->SubCoin(12345);
  EXPECT_EQ(master->Coin(), 0);
  host.StepSeconds(0.5);
  EXPECT_NE(Label(), "0");
  host.StepSeconds(0.6);
  EXPECT_EQ(Label(), "0");
  // Spending has no once-per-scene guard, and paying still works after it.
  coins->AddCoin(30);
  EXPECT_EQ(master->Coin(), 30);
}

}  // namespace
}  // namespace gametest
