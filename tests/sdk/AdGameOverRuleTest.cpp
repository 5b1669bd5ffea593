// The game's rule for its between-stages interstitial ("GameOver") at its
// edges, with the game's default thresholds: install 60 s, open 30 s,
// rewarded 60 s, last interstitial 10 s or 6 games since it.
#include <gtest/gtest.h>

#include "sdk/AdTestSupport.h"
#include "sdk/ads/DummyAdMediation.h"
#include "sdk/ads/DummyAds.h"
#include "sdk/ads/conditions/ConditionFactory.h"
#include "sdk/records/UserDataManager.h"

using namespace Tidekit::Conditions;
using CF = ConditionFactory;
using Op = CompareOperation;

namespace {

ConditionPtr GameOverRule() {
  return CF::All({CF::All({CF::IntervalFromInstall(60, Op::GreaterThanOrEqualTo),
                           CF::IntervalFromOpen(30, Op::GreaterThanOrEqualTo),
                           CF::IntervalFromLastRewardAdSuccess(60, Op::GreaterThanOrEqualTo)}),
                  CF::Any({CF::IntervalFromLastInterstitialAd(10, Op::GreaterThanOrEqualTo),
                           CF::PlayCountFromLastInterstitialAd(6, Op::GreaterThanOrEqualTo)})});
}

class GameOverRuleTest : public adtest::AdFixture {
 protected:
  void SetUp() override {
    Settings(R"({"showsBannerOnOpen": false})");
    static_cast<void>(Tidekit::User::UserDataManager::Instance());  // installed now
    StartAds();
    Ads().SetConditionToShow("GameOver", GameOverRule());
  }
  bool Allowed() { return Ads().ShouldShowAd("GameOver"); }
  void ShowAndCloseInterstitial() {
    ASSERT_TRUE(host.StepUntil([&] { return Ads().IsInterstitialLoaded(); }, 30));
    Ads().ShowInterstitialWithKey("default_interstitial");  // its own rule: 10 s since the last
    static_cast<Tidekit::Ads::DummyAdMediation*>(Ads().adMediation())->dummy()->OnClickClose();
    host.Step(2);
  }
};

}  // namespace

TEST_F(GameOverRuleTest, NeitherRightAfterInstallNorRightAfterOpening) {
  host.StepSeconds(29.9);
  host.clock().Advance(60);  // installed long enough, but opened only 29.9 s ago
  EXPECT_FALSE(Allowed());
  host.StepSeconds(0.2);
  EXPECT_TRUE(Allowed());  // no ad yet: both "last ad" intervals are open
}

TEST_F(GameOverRuleTest, AfterAnInterstitialTheGapOrTheGamesReopenIt) {
  host.StepSeconds(61);
  ShowAndCloseInterstitial();
  EXPECT_FALSE(Allowed());
  host.StepSeconds(9.9);
  EXPECT_FALSE(Allowed());
  host.StepSeconds(0.2);
  EXPECT_TRUE(Allowed());

  ShowAndCloseInterstitial();
  auto& user = Tidekit::User::UserDataManager::Instance();
  for (int i = 0; i < 5; ++i) user.IncrementGamePlayCount(i % 2 == 0, 1);
  EXPECT_FALSE(Allowed());
  user.IncrementGamePlayCount(false, 1);  // the sixth game since that close
  EXPECT_TRUE(Allowed());
}

TEST_F(GameOverRuleTest, ARewardedPayoutClosesItForAMinute) {
  host.StepSeconds(61);
  ASSERT_TRUE(host.StepUntil([&] { return Ads().IsRewardBasedVideoLoaded(); }, 30));
  Ads().ShowRewardBasedVideoWithKey("GetCoin", [](const Tidekit::Ads::AdReward&) {});
  static_cast<Tidekit::Ads::DummyAdMediation*>(Ads().adMediation())->dummy()->OnClickClose();
  host.Step(7);
  EXPECT_FALSE(Allowed());
  host.StepSeconds(59.8);
  EXPECT_FALSE(Allowed());
  host.StepSeconds(0.3);
  EXPECT_TRUE(Allowed());
}
