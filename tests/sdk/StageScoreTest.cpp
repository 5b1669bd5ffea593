/*
 * Plays stages through the default score manager and checks what each start, fail and success
 * leaves behind. Results show up in three places: events on the fake bridge, game totals in the
 * user data manager, and the saved stage record. Calls build on each other within a test, so their
 * order decides which events count as first ones.
 */
#include <gtest/gtest.h>

#include "sdk/AdTestSupport.h"
#include "sdk/records/RecordStore.h"
#include "sdk/records/StageScoreManager.h"
#include "sdk/records/UserDataManager.h"

using Tidekit::Records::StageScoreManager;

namespace {
class StageScore : public adtest::AdFixture {
 protected:
  StageScoreManager& Stages() { return StageScoreManager::Default(); }
};
}  // namespace

TEST_F(StageScore, RecordsStagesCountsGamesAndSendsStageEvents) {
  Stages().StartStage(0);
  Stages().Fail(0);
  Stages().StartStage(0);
  EXPECT_TRUE(Stages().Success(0, 0, 0));
  Stages().StartStage(1);
  EXPECT_EQ(bridge->Count("stage_start"), 3);
  EXPECT_EQ(bridge->Count("stage_first_start"), 2);
  auto firstClear = bridge->Named("stage_first_end");
  ASSERT_EQ(firstClear.size(), 1u);
  EXPECT_EQ(std::get<std::string>(firstClear[0].values[0]), "0");
  EXPECT_EQ(std::get<int32_t>(firstClear[0].values[1]), 1);  // one fail before the clear
  auto ends = bridge->Named("stage_end");
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_FALSE(std::get<bool>(ends[0].values[1]));
  EXPECT_TRUE(std::get<bool>(ends[1].values[1]));
  EXPECT_EQ(bridge->Count("post_score"), 1);
  EXPECT_EQ(bridge->Count("stage_clear_001"), 1);

  auto& user = Tidekit::User::UserDataManager::Instance();
  // Only finished games count: one fail and one success make 2, while the start of stage 1 adds
  // nothing.
  EXPECT_EQ(user.GetTotalGames(), 2);
  EXPECT_EQ(user.GetTotalClearedGames(), 1);
  // Kept in the store across runs.
  auto record = Tidekit::Records::LoadRecord("StageScoreData");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->at("LastPlayedStage"), 1);
  EXPECT_EQ(record->at("LastClearedStage"), 0);
  EXPECT_EQ(record->at("BestStage"), 0);
  EXPECT_FALSE(Stages().Success(0, 0, 0));  // cleared before
}

TEST_F(StageScore, TenthGameSendsPlayTenTimesOnlyThen) {
  // Stages 0 to 11 make twelve games, yet the tenth alone sends the event. Stage 9 is reported as
  // 010, because event names count from 1.
  for (int stage = 0; stage < 12; ++stage) Stages().Success(stage, 0, 0);
  EXPECT_EQ(bridge->Count("play_10_times"), 1);
  EXPECT_EQ(bridge->Count("stage_clear_010"), 1);

  // Without the user data manager no game is counted.
  Stages().cooperatesWithUserDataManager = false;
  Stages().Success(12, 0, 0);
  EXPECT_EQ(Tidekit::User::UserDataManager::Instance().GetTotalGames(), 12);
}
