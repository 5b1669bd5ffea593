// The flow of a stage through the whole scene: the saved stage number after
// single ears, groups and VIP customers; retry; the first transition wins;
// a skip clears without an interstitial; the "GameOver" rule from the
// settings and from remote values.
#include "tests/game/GameSceneFixture.h"

#include <thread>

#include "engine/core/Time.h"

#include "game/core/SceneChange.h"
#include "game/core/TSVReaderUtils.h"
#include "sdk/AnalyticsTestFakes.h"
#include "sdk/analytics/FirebaseAnalytics.h"
#include "sdk/records/UserDataManager.h"
#include "sdk/remote_config/RemoteConfigManager.h"

namespace gametest {
namespace {

// The game scene as a run with somewhere to fetch remote configuration from loads it.
Velmora::GameSceneOptions RemoteConfigOnOptions() {
  // The other options keep their defaults. A test that calls LoadGame() without options starts its
  // stage with no fetch.
  Velmora::GameSceneOptions options;
  options.useRemoteConfig = true;
  return options;
}

using Velmora::MyStageManager;

// Finds groups in a stage table and settles VIP offers before the scene loads. Transitions are
// called directly on the scene change object, then judged mostly by the saved stage number and the
// number of scene loads.
class GameFlowTest : public GameSceneFixture {
 protected:
  // The first stage number at which a group of `size` rows starts (first pass).
  int GroupStart(const char* table, int size) {
    // Row 0 is the header, so stage number n is played from row n + 1. Column 6 holds the group
    // and column 8 the VIP customer.
    const auto data = Velmora::TSVReaderUtils::Load(table);
    int n = 0;
    while (n + 1 < static_cast<int>(data.size())) {
      // Counts neighbouring rows with the same group value. With n = 37 and rows 38 to 40 in one
      // group, s ends at 3 and the search goes on from n = 40.
      int s = 1;
      while (n + s + 1 < static_cast<int>(data.size()) && data[n + s + 1][6] == data[n + 1][6]) ++s;
      const bool vip = data[n + 1][8] != "-1" && data[n + 1][8] != "0";  // 0: decided below
      // Groups starting at stage number 15 or lower are passed over, even when their size fits.
      if (s == size && !vip && n > 15) return n;
      n += s;
    }
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded and
    // the caller carries on with stage number 0.
    ADD_FAILURE() << "no group of " << size;
    return 0;
  }
  // `level` is the stage number plus one. The value is read while the stage is being set up, so it
  // must be saved before LoadGame().
  void Decide(int level, int vip) {
    Tidekit::IOUtility::EncryptedPrefs::SaveEncryptedInt("VIPKeyPrefix_" + std::to_string(level), vip);
  }
  Velmora::SceneChange& change() { return *gm().SceneChange(); }
};

TEST_F(GameFlowTest, ASingleEarAdvancesByOneAndTheFirstTransitionWins) {
  GameSettings(R"({"IsMultiStageMode": false})");
  SetStageNum(3);
  LoadGame();
  // Taken after the first load, so the check below counts just the loads that the transitions
  // cause.
  const int loads = Loads();
  ASSERT_TRUE(StepToStartButton());
  // All three calls come within one frame, before the first can finish. If a later one were
  // accepted too, there would be a second load or a stage number other than 4.
  change().FadeOutHumanToNext();
  change().FadeOutHumanToNext();  // a second tap on continue
  change().Retry();               // and any other transition
  host.StepSeconds(2.2);
  EXPECT_EQ(Loads(), loads + 1);
  EXPECT_EQ(SavedStageNum(), 4);
}

TEST_F(GameFlowTest, AGroupAdvancesByItsRows) {
  const int start = GroupStart("velmora_multi", 3);
  SetStageNum(start);
  // The group found may carry a VIP value of 0, which leaves the offer open. Deciding it here
  // keeps the three normal ears in place.
  Decide(start + 1, 2);
  LoadGame();
  ASSERT_EQ(stages().MultiStages.size(), 3u);
  EXPECT_EQ(stages().MultiStageCount(), 3);
  // No ear is played: the advance comes from the rows of the group, not from how many ears were
  // cleared.
  change().Next();
  host.Step();
  EXPECT_EQ(SavedStageNum(), start + 3);
}

TEST_F(GameFlowTest, AServedVipStandsInForTheRowsOfItsGroup) {
  // Row 12 offers VIP customer 1 (a level above 10: three ears).
  const auto data = Velmora::TSVReaderUtils::Load("velmora_multi");
  // The rest of the test relies on this row of the table, so a changed table stops it here.
  ASSERT_EQ(data[12][8], "1");
  int rows = 1;
  while (data[12 + rows][6] == data[12][6]) ++rows;
  SetStageNum(11);
  LoadGame();
  ASSERT_TRUE(stage().IsVIP);
  EXPECT_EQ(stage().gameObject().name(), "StageVIP01");
  ASSERT_EQ(stages().MultiStages.size(), 3u);  // two drawn ears, then the VIP itself
  // The first of the three ears is already current after loading, so two moves succeed and the
  // third finds the group over.
  EXPECT_TRUE(gm().MoveNextEar());
  EXPECT_TRUE(gm().MoveNextEar());
  EXPECT_FALSE(gm().MoveNextEar());
  // Once play has moved on to a further ear, the count is that of the table rows, not of the three
  // ears. A group of one row would take stage number 11 to 12.
  EXPECT_EQ(stages().MultiStageCount(), rows);
  gm().StageSuccess();
  EXPECT_EQ(SavedStageNum(), 11 + rows);
}

TEST_F(GameFlowTest, AVipSkippedBeforeItsSecondEarAdvancesByItsEars) {
  SetStageNum(11);
  LoadGame();
  ASSERT_TRUE(stage().IsVIP);
  // Success comes while the first ear is still current, so the three ears count and 11 becomes 14,
  // whatever the size of the row's group.
  gm().StageSuccess();
  EXPECT_EQ(SavedStageNum(), 11 + 3);
}

TEST_F(GameFlowTest, ADecidedVipLevelShowsTheNormalStage) {
  SetStageNum(11);
  // Stage number 11 is level 12, so the decision is saved under 12. Any other level would leave
  // the offer open.
  Decide(12, 1);
  LoadGame();
  EXPECT_FALSE(stage().IsVIP);
  EXPECT_EQ(stage().gameObject().name(), "Stage12");
}

TEST_F(GameFlowTest, AFailKeepsTheStageForTheRetry) {
  SetStageNum(6);
  Decide(7, 2);
  LoadGame();
  const std::string name = stage().gameObject().name();
  ASSERT_TRUE(StepToStartButton());
  ASSERT_TRUE(StartStage());
  gm().GameFaild();
  EXPECT_TRUE(gm().FaildFlag);
  host.StepSeconds(0.4);
  // Counted after the fail, so two retries in a row must add exactly one load.
  const int loads = Loads();
  change().Retry();
  change().Retry();
  host.Step(2);
  EXPECT_EQ(Loads(), loads + 1);
  EXPECT_EQ(SavedStageNum(), 6);
  // The retry must bring back the same stage, not merely the same number.
  EXPECT_EQ(stage().gameObject().name(), name);
  EXPECT_FALSE(gm().FaildFlag);
}

TEST_F(GameFlowTest, ASkipClearsWithoutAnInterstitial) {
  LoadGame();
  ASSERT_TRUE(StepToStartButton());
  ASSERT_TRUE(StartStage());
  gm().StageSkip();
  host.StepSeconds(0.3);
  EXPECT_FALSE(gm().StartFlag);
  EXPECT_EQ(stage().CountPorokuso(), 0);
  EXPECT_TRUE(gm().Human()->gameObject().activeSelf());
  // Neither outcome of the interstitial decision is logged, so a skip does not even reach that
  // decision.
  EXPECT_EQ(LinesEqual("Interstitial") + LinesEqual("Not Interstitial"), 0);
  EXPECT_EQ(host.log().CountContaining("camerachange"), 1);
}

class GameOverRuleTest : public GameSceneFixture {
 protected:
  bool Allowed() { return Tidekit::Ads::AdManager::Instance().ShouldShowAd("GameOver"); }
  // Seconds of play until the rule first allows the interstitial.
  double SecondsUntilAllowed() {
    host.set_frameDelta(0.25);  // minutes of waiting, in few frames
    double t = 0;
    // Whole seconds are stepped, so the result is exact to about a second. The cap of 400 turns a
    // rule that stays closed into a failed upper bound instead of an endless loop.
    while (!Allowed() && t < 400) {
      host.StepSeconds(1);
      t += 1;
    }
    return t;
  }
};

TEST_F(GameOverRuleTest, TheDefaultsWaitAMinuteAfterInstall) {
  static_cast<void>(Tidekit::User::UserDataManager::Instance());
  StartAds();
  LoadGame();
  EXPECT_EQ(host.log().CountContaining("RemoteConfig"), 0);  // no fetch, no loading screen
  const double t = SecondsUntilAllowed();
  // The install interval is 60 s by default; the margins allow for the one-second steps and the
  // time spent loading.
  EXPECT_GE(t, 59);
  EXPECT_LE(t, 62);
}

TEST_F(GameOverRuleTest, SettingsChangeTheThresholds) {
  GameSettings(R"({"IntervalFromInstallSeconds": 5, "IntervalFromOpenSeconds": 5, "IntervalFromRewardAdSeconds": 5})");
  static_cast<void>(Tidekit::User::UserDataManager::Instance());
  StartAds();
  LoadGame();
  // The two thresholds about the last interstitial keep their defaults, yet do not delay the first
  // one.
  EXPECT_LE(SecondsUntilAllowed(), 7);
}

TEST_F(GameOverRuleTest, RemoteValuesReplaceTheSettingsBehindTheLoadingScreen) {
  Tidekit::testing::InstalledFakes fakes;
  fakes.remoteConfig->remote = {{"interval_from_install_seconds", "120"}, {"use_pre_ads_dialog", "true"}};
  static_cast<void>(Tidekit::User::UserDataManager::Instance());
  StartAds();
  // Activation and the release of the dependencies come before loading, so that the scene finds
  // Firebase ready and its fetch hangs on ReleaseFetch() alone.
  Tidekit::Analytics::FirebaseAnalytics::Instance().Activate(true);
  fakes.firebase->ReleaseDependencies();
  LoadGame(RemoteConfigOnOptions());
  host.Step(3);
  EXPECT_EQ(host.log().CountContaining("RemoteConfig.isEndFetch"), 0);  // still waiting
  // The answer arrives on another thread, and the join ensures it has been given before the frames
  // that must pick it up.
  std::thread([&] { fakes.remoteConfig->ReleaseFetch(); }).join();
  ASSERT_TRUE(host.StepUntil([&] { return host.log().CountContaining("RemoteConfig.isEndFetch") == 1; }, 2));
  EXPECT_EQ(host.log().CountContaining("RemoteConfig Fetch Success!"), 1);
  EXPECT_FLOAT_EQ(gm().IntervalFromInstallSeconds, 120);
  EXPECT_TRUE(gm().UsePreAdsDialog);
  const double t = SecondsUntilAllowed();
  // Play time has already passed before counting starts, so the wait may come out a little under
  // 120 s.
  EXPECT_GE(t, 115);
  EXPECT_LE(t, 122);
}

TEST_F(GameOverRuleTest, AFailedFetchKeepsTheSettings) {
  Tidekit::testing::InstalledFakes fakes;
  fakes.remoteConfig->remote = {{"interval_from_install_seconds", "120"}};
  Tidekit::Analytics::FirebaseAnalytics::Instance().Activate(true);
  fakes.firebase->ReleaseDependencies();
  LoadGame(RemoteConfigOnOptions());
  std::thread([&] { fakes.remoteConfig->ReleaseFetch(Tidekit::Platform::TaskStatus::Faulted); }).join();
  ASSERT_TRUE(host.StepUntil([&] { return host.log().CountContaining("RemoteConfig.isEndFetch") == 1; }, 2));
  EXPECT_EQ(host.log().CountContaining("RemoteConfig Fetch Failed!"), 1);
  // The fake holds 120, so 60 shows that nothing from the failed fetch was applied.
  EXPECT_FLOAT_EQ(gm().IntervalFromInstallSeconds, 60);
  EXPECT_NE(gm().Stage(), nullptr);
}

// Game time stands still while the time scale is 0; real time does not.
class SilentServerTest : public GameOverRuleTest, public ::testing::WithParamInterface<float> {};

TEST_P(SilentServerTest, HoldsTheStartNoLongerThanTheFetchTimeOut) {
  Tidekit::testing::InstalledFakes fakes;
  fakes.remoteConfig->remote = {{"interval_from_install_seconds", "120"}};
  Tidekit::Analytics::FirebaseAnalytics::Instance().Activate(true);
  fakes.firebase->ReleaseDependencies();
  LoadGame(RemoteConfigOnOptions());
  engine::Time::set_timeScale(GetParam());
  host.set_frameDelta(0.25);  // half a minute of waiting in few frames
  const double timeout = Tidekit::RemoteConfig::RemoteConfigManager::Instance().timeout.TotalSeconds();
  // With a time-out of 30 s this stops at 29 s, and the next 1.5 s lead to 30.5 s. The same must
  // hold at time scale 0, so the time-out has to run on real time.
  host.StepSeconds(timeout - 1);
  EXPECT_EQ(host.log().CountContaining("RemoteConfig.isEndFetch"), 0);
  host.StepSeconds(1.5);
  EXPECT_EQ(host.log().CountContaining("RemoteConfig: no answer within 30 s; the stage starts with the defaults"), 1);
  EXPECT_EQ(host.log().CountContaining("RemoteConfig.isEndFetch"), 1);
  EXPECT_NE(gm().Stage(), nullptr);
  // The time scale is global and would carry over into later tests. The checks above are EXPECTs,
  // so a failed one still gets here.
  engine::Time::set_timeScale(1);
  // A late answer is not applied to the stage that started without it.
  std::thread([&] { fakes.remoteConfig->ReleaseFetch(); }).join();
  host.StepSeconds(0.5);
  EXPECT_EQ(host.log().CountContaining("RemoteConfig Fetch Success!"), 1);
  EXPECT_FLOAT_EQ(gm().IntervalFromInstallSeconds, 60);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SilentServerTest, ::testing::Values(1.0f, 0.0f));

TEST_F(GameOverRuleTest, RemoteValuesThatAreNoIntervalKeepTheSettingsWithAWarning) {
  Tidekit::testing::InstalledFakes fakes;
  // NaN, infinity, 1e39 (above the largest float, about 3.4e38) and 99999999999 (above the largest
  // 32-bit int) give the four range warnings. -1e30 fits a float, so it passes that check and is
  // refused as negative.
  fakes.remoteConfig->remote = {{"interval_from_install_seconds", "nan"},
                                {"interval_from_open_seconds", "-1e30"},
                                {"interval_from_reward_ad_seconds", "1e39"},
                                {"interval_from_last_interstitial_ad_seconds", "inf"},
                                {"count_from_last_interstitial_ad", "99999999999"}};
  Tidekit::Analytics::FirebaseAnalytics::Instance().Activate(true);
  fakes.firebase->ReleaseDependencies();
  LoadGame(RemoteConfigOnOptions());
  std::thread([&] { fakes.remoteConfig->ReleaseFetch(); }).join();
  ASSERT_TRUE(host.StepUntil([&] { return host.log().CountContaining("RemoteConfig.isEndFetch") == 1; }, 2));
  EXPECT_FLOAT_EQ(gm().IntervalFromInstallSeconds, 60);
  EXPECT_FLOAT_EQ(gm().IntervalFromOpenSeconds, 30);
  EXPECT_FLOAT_EQ(gm().IntervalFromRewardAdSeconds, 60);
  EXPECT_FLOAT_EQ(gm().IntervalFromLastInterstitialAdSeconds, 10);
  EXPECT_EQ(gm().CountFromLastInterstitialAd, 6);
  EXPECT_EQ(host.log().CountContaining("is out of range"), 4);
  EXPECT_EQ(host.log().CountContaining("RemoteConfig: interval_from_open_seconds may not be negative"), 1);
}

}  // namespace
}  // namespace gametest
