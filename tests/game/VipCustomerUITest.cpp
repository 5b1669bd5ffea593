// The VIP offer: its buttons' timing, and what taking and skipping record.
#include "engine/ui/CanvasGroup.h"
#include "game/core/SceneChange.h"
#include "game/progression/ButonRewordVipCustomer.h"
#include "game/progression/ButtonSkipVipCustomer.h"
#include "game/progression/MyBeginVipManager.h"
#include "game/progression/VipCustomerUI.h"
#include "game/ui/LevelUI.h"
#include "tests/game/UIManagerTestFixture.h"

namespace gametest {
namespace {

// Each test starts with a current stage, level 7 and the built screens, and drives the offer
// through vip, which stays null until SetUp has built them.
class VipCustomerUITest : public ScreensFixture {
 protected:
  void SetUp() override {
    // The stage and its number are set before BuildScreens because that call already runs a frame,
    // in which the screens may read them.
    UseStage();
    // The stage number counts from 0 and the VIP record from 1, so 6 here is the 7 passed to
    // GetVIP below.
    SetStageNum(6);  // level 7
    BuildScreens();
    vip = ui->VipCustomerUI();
  }
  Velmora::VipCustomerUI* vip = nullptr;
};

TEST_F(VipCustomerUITest, TheRewardButtonFadesInAndPulsesTheSkipFollowsLater) {
  vip->Show();
  EXPECT_FALSE(ui->LevelUI()->gameObject().activeSelf());
  EXPECT_FALSE(vip->_ButonRewordVipCustomer->gameObject().activeSelf());
  vip->FadeInButtons();
  EXPECT_TRUE(vip->_ButonRewordVipCustomer->gameObject().activeSelf());
  EXPECT_FALSE(vip->_ButtonSkipVipCustomer->gameObject().activeSelf());
  // At 1.25 s the reward button's fade is complete, while the skip button has only just become
  // active and is still almost transparent.
  host.StepSeconds(1.25);
  EXPECT_TRUE(vip->_ButtonSkipVipCustomer->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(vip->_ButonRewordVipCustomer->_CanvasGroup->alpha, 1.0f);
  EXPECT_LT(vip->_ButtonSkipVipCustomer->_CanvasGroup->alpha, 0.05f);
  // The reward button pulses (grow over 0.3 s, every 2 s); the skip does not.
  host.StepSeconds(0.1);
  EXPECT_GT(vip->_ButonRewordVipCustomer->transform().localScale().x, 1.05f);
  // Two seconds is one full pulse period, so the skip button is read at the phase where the reward
  // button was seen enlarged.
  host.StepSeconds(2.0);
  EXPECT_EQ(vip->_ButtonSkipVipCustomer->transform().localScale(), engine::Vector3(1));
}

TEST_F(VipCustomerUITest, WithoutALoadedAdTakingDoesNothing) {
  vip->Show();
  vip->FadeInButtons();
  host.StepSeconds(2.5);
  // StartAds was not called, so there is no rewarded ad to show: the offer stays open and the
  // level's record stays 0, meaning no choice yet.
  vip->OnTriggerButtonReword();
  host.StepSeconds(1);
  EXPECT_TRUE(vip->gameObject().activeSelf());
  EXPECT_EQ(master->GetVIP(7), 0);
}

TEST_F(VipCustomerUITest, SkippingRecordsTheLevelAndTheFirstChoiceWins) {
  vip->Show();
  vip->OnTriggerButtonSkip();
  EXPECT_EQ(master->GetVIP(7), 2);
  // The success handler is called directly, with no ad behind it; the 2 written by the skip must
  // survive.
  vip->VipCustomerSuccess();  // an ad ending after the skip changes nothing
  EXPECT_EQ(master->GetVIP(7), 2);
}

TEST(MyBeginVipManagerTest, LivesAcrossSceneLoads) {
  engine::TestHost host;
  auto* first = Velmora::MyBeginVipManager::Instance();
  ASSERT_NE(first, nullptr);
  host.Step();
  first->SetVipDone(true);
  // The new scene's builder creates nothing. Instance() also gives an object on a fresh host, so a
  // non-null result proves little; the flag set before the load is what shows that the state
  // survived.
  host.engine().scenes().Register("Empty", [](engine::Scene&) {});
  host.engine().scenes().LoadSceneNow("Empty");
  host.Step();
  ASSERT_NE(Velmora::MyBeginVipManager::Instance(), nullptr);
  EXPECT_TRUE(Velmora::MyBeginVipManager::Instance()->VipDone());
}

}  // namespace
}  // namespace gametest
