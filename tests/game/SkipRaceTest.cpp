// A skip during the next tool's entrance ends the stage for good: the
// entrance that was under way neither offers the between-steps interstitial
// over the result screen nor arms the tool again.
#include "engine/app/Application.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/tools/Earpick.h"
#include "sdk/ads/DummyAds.h"
#include "tests/game/GameSceneFixture.h"

namespace gametest {
namespace {

class SkipRaceTest : public GameSceneFixture {
 protected:
  // The interstitial would be a development build's dummy ad.
  SkipRaceTest() { host.engine().application().buildFlavour = engine::BuildFlavour::Development; }

  /// Only stage 5 (the cutter, then the swab), in group mode, with the
  /// "GameOver" rule open at once.
  void StageFiveWithTheRuleOpen() {
    GameSettings(R"({"IsMultiStageMode": true, "IntervalFromLastInterstitialAdSeconds": 0,
                     "IntervalFromInstallSeconds": 0, "IntervalFromOpenSeconds": 0,
                     "CountFromLastInterstitialAd": 0, "IntervalFromRewardAdSeconds": 0})");
    // A group of one ear, then another group, so the ear is its group's last.
    host.engine().resources().SetOverride("velmora_multi",
                                          "No\tStageID\tToolGauge\tTool\tSkinGauge\tNote\tGroup\tToolSkinGauge\tVIP\n"
                                          "1\t5\t10\tx\t10\tx\t1\t10\t-1\n2\t1\t10\tx\t10\tx\t2\t10\t-1\n");
  }
  bool PlayUntil(Velmora::Autoplay::AutoplayBot& bot, const std::function<bool()>& done, double seconds) {
    return host.StepUntil(
        [&] {
          bot.AfterFrame();
          if (done()) return true;
          bot.BeforeFrame();
          return false;
        },
        seconds);
  }
  bool DummyAdShown() {
    for (const auto& go : host.engine().objects())
      if (auto* ad = go->GetComponent<Tidekit::Ads::DummyAds>(); ad != nullptr && ad->IsShown()) return true;
    return false;
  }
};

TEST_F(SkipRaceTest, ASkipAsTheNextToolComesInShowsTheResultWithoutAnInterstitial) {
  StageFiveWithTheRuleOpen();
  StartAds();
  LoadGame();
  ASSERT_TRUE(host.StepUntil([] { return Tidekit::Ads::AdManager::Instance().IsInterstitialLoaded(); }, 30));
  ASSERT_EQ(stage().StageType(), Velmora::StageType::Cutter);

  // The bot clears the cutter step; the skip comes as soon as the swab's
  // step is set up, while the swab is still on its way in.
  Velmora::Autoplay::AutoplayBot bot(host.engine(), {});
  ASSERT_TRUE(PlayUntil(
      bot, [&] { return stage().StageTypeIndex == 1; }, 90));
  ASSERT_FALSE(gm().StartFlag);
  const size_t linesBefore = host.log().Lines().size();
  gm().StageSkip();
  host.StepSeconds(3);

  EXPECT_FALSE(DummyAdShown());
  const auto& lines = host.log().Lines();
  for (size_t i = linesBefore; i < lines.size(); ++i) {
    EXPECT_NE(lines[i], "Interstitial");
    EXPECT_NE(lines[i], "Not Interstitial");
  }
  EXPECT_FALSE(gm().StartFlag);
  EXPECT_TRUE(gm().ClearStarted());
  EXPECT_TRUE(gm().Human()->gameObject().activeSelf());  // the result screen's patient
}

}  // namespace
}  // namespace gametest
