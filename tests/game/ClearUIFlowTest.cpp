// The result screen in the whole game scene: a skip reaches it without an
// interstitial, and the first tap on continue is the only one that counts.
#include "engine/app/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/ButtonGetCoin.h"
#include "game/progression/ClearUI.h"
#include "game/progression/RouletPanel.h"
#include "game/ui/SkipUI.h"
#include "game/ui/UIManager.h"
#include "sdk/ads/DummyAds.h"
#include "tests/game/GameSceneFixture.h"

namespace gametest {
namespace {

class ClearUIFlowTest : public GameSceneFixture {
 protected:
  // The ads here are a development build's dummy ads, closed by the test.
  ClearUIFlowTest() { host.engine().application().buildFlavour = engine::BuildFlavour::Development; }
  Velmora::UIManager& Ui() { return *Velmora::UIManager::Instance(); }
  void TapOn(engine::GameObject& go) { host.Tap(go.GetComponent<engine::RectTransform>()->screenRect().center()); }
  void CloseAd() {
    for (const auto& go : host.engine().objects())
      if (auto* dummy = go->GetComponent<Tidekit::Ads::DummyAds>(); dummy && dummy->IsShown()) dummy->OnClickClose();
    host.StepSeconds(0.2);
  }
  /// Plays up to the tool, then skips the stage through the skip button.
  void SkipStage() {
    StartAds();
    LoadGame();
    ASSERT_TRUE(host.StepUntil([&] { return Tidekit::Ads::AdManager::Instance().IsRewardBasedVideoLoaded(); }, 30));
    ASSERT_TRUE(StepToStartButton());
    ASSERT_TRUE(StartStage());
    host.StepSeconds(4.2);  // the skip button slides in 3 s after the tool is ready
    engine::Button* skip = Ui().SkipUI()->Button.get();
    ASSERT_TRUE(skip && skip->gameObject().activeInHierarchy());
    host.log().Clear();
    TapOn(skip->gameObject());
    CloseAd();
  }
};

TEST_F(ClearUIFlowTest, ASkipShowsTheResultWithoutAnInterstitial) {
  SkipStage();
  host.StepSeconds(2.0);
  EXPECT_TRUE(Ui().ClearUI()->gameObject().activeInHierarchy());
  EXPECT_TRUE(host.log().Contains("ShowRewardVideo.SkipLevel"));
  EXPECT_FALSE(host.log().Contains("Interstitial"));
  EXPECT_FALSE(host.log().Contains("Not Interstitial"));
}

TEST_F(ClearUIFlowTest, TheFirstTapOnContinueWins) {
  SkipStage();
  const int stageNum = SavedStageNum();
  const int loads = Loads();
  const int coins = gm().Coin();
  const int reward = stage().StageClearCoin;
  const int groupSize = stages().MultiStageCount();
  Velmora::RouletPanel& roulette = *Ui().RouletPanel();
  ASSERT_TRUE(host.StepUntil([&] { return Ui().ClearUI()->TappableGetCoin; }, 10));
  engine::GameObject& take = roulette._ButtonGetCoin->gameObject();
  TapOn(take);
  TapOn(take);
  Velmora::ClearUI& clear = *Ui().ClearUI();
  clear.OnTriggerButtonGetCoin();  // and the clear screen's own continue
  clear.OnSuccess();               // and a late tripling ad
  ASSERT_TRUE(host.StepUntil([&] { return Loads() > loads; }, 5));
  host.StepSeconds(3);
  EXPECT_EQ(Loads(), loads + 1);
  EXPECT_EQ(SavedStageNum(), stageNum + groupSize);
  EXPECT_EQ(gm().Coin(), coins + reward);
}

}  // namespace
}  // namespace gametest
