/*
 * Keeps stage progress and passes each stage result on to the user counters and the analytics.
 * Starting, clearing or failing a stage loads the record on first use, updates and saves it, and
 * only then notifies the others, as far as the two cooperation flags allow. Stage numbers are
 * compared by size, so "first" means higher than any stage before.
 */
#include "sdk/records/StageScoreManager.h"

#include <memory>

#include "sdk/ads/AnalyticsBridge.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/records/RecordStore.h"
#include "sdk/records/UserDataManager.h"

namespace Tidekit::Records {
namespace {

using Analytics::DefaultEventKeys;

// Returns the fallback when the field is absent or not an integer; a stored 3.0 or "3" also gives
// the fallback.
int Read(const nlohmann::json& j, const char* name, int fallback) {
  auto it = j.find(name);
  return (it != j.end() && it->is_number_integer()) ? it->get<int>() : fallback;
}

}  // namespace

StageScoreManager& StageScoreManager::Default() {
  static std::unique_ptr<StageScoreManager> instance;
  if (!instance) {
    instance = std::make_unique<StageScoreManager>();
    ProcessStatics::Register(&instance, [] { instance.reset(); });
  }
  return *instance;
}

const StageScoreManager::StageData& StageScoreManager::data() {
  Load();
  return data_;
}

void StageScoreManager::Load() {
  if (loaded_) return;
  // Set first, so the record is read once per instance; without a stored record the StageData
  // defaults stay.
  loaded_ = true;
  if (auto j = LoadRecord(StageScoreDataKey)) {
    data_.LastPlayedStage = Read(*j, "LastPlayedStage", -1);
    data_.LastClearedStage = Read(*j, "LastClearedStage", -1);
    data_.BestStage = Read(*j, "BestStage", -1);
    data_.BestStartedStage = Read(*j, "BestStartedStage", -1);
    data_.FailuresOfStage = Read(*j, "FailuresOfStage", 0);
  }
}

void StageScoreManager::Save() const {
  SaveRecord(StageScoreDataKey, nlohmann::json{{"LastPlayedStage", data_.LastPlayedStage},
                                               {"LastClearedStage", data_.LastClearedStage},
                                               {"BestStage", data_.BestStage},
                                               {"BestStartedStage", data_.BestStartedStage},
                                               {"FailuresOfStage", data_.FailuresOfStage}});
}

void StageScoreManager::StartStage(int stageId) {
  Load();
  // Must be taken before BestStartedStage is raised below, or the first-start event would never be
  // sent.
  const bool firstStart = stageId > data_.BestStartedStage;
  // Restarting the same stage keeps its failure count; moving to another stage clears it.
  if (stageId != data_.LastPlayedStage) data_.FailuresOfStage = 0;
  data_.LastPlayedStage = stageId;
  if (firstStart) data_.BestStartedStage = stageId;
  Save();
  if (!cooperatesWithAnalyticsManager) return;
  const std::string level = LevelName(stageId);
  AnalyticsBridge::Send(DefaultEventKeys::StartStageKey(), level);
  if (firstStart) AnalyticsBridge::Send(DefaultEventKeys::FirstStartStageKey(), level);
}

bool StageScoreManager::Success(int stageId, int64_t score, int continueCount) {
  Load();
  // With BestStage 7, clearing stage 8 is a first clear, while clearing 5 or 7 is not.
  const bool firstClear = stageId > data_.BestStage;
  // Read before the reset below, for the first-clear event: start stage 5, fail twice, then clear
  // it, and failures is 2. A clear of a stage other than the last played one reports 0.
  const int failures = (stageId == data_.LastPlayedStage) ? data_.FailuresOfStage : 0;
  data_.LastPlayedStage = stageId;
  data_.LastClearedStage = stageId;
  if (firstClear) data_.BestStage = stageId;
  data_.FailuresOfStage = 0;
  Save();

  // Stays -1 without the user data manager, so it cannot match a milestone.
  int totalGames = -1;
  if (cooperatesWithUserDataManager) {
    auto& user = User::UserDataManager::Instance();
    // This also runs the achievement check, so unlock events go out before the stage events below.
    totalGames = user.IncrementGamePlayCount(true, 1);
    user.IncrementContinueCount(continueCount);
  }
  if (cooperatesWithAnalyticsManager) {
    const std::string level = LevelName(stageId);
    AnalyticsBridge::Send(DefaultEventKeys::EndStageKey(), level, true);
    if (firstClear) AnalyticsBridge::Send(DefaultEventKeys::FirstClearStageKey(), level, failures);
    AnalyticsBridge::Send(DefaultEventKeys::PostStageScoreKey(), level, score, continueCount);
  }
  if (cooperatesWithUserDataManager && cooperatesWithAnalyticsManager) {
    auto& user = User::UserDataManager::Instance();
    // The count rises by one per clear or fail, so equality holds when this clear takes the total
    // from 9 to 10. If the tenth game is a failed one, Fail sends no such event.
    if (totalGames == 10) AnalyticsBridge::Send(DefaultEventKeys::Play10TimesKey());
    // Needs the cleared count already raised by IncrementGamePlayCount above.
    user.CheckStageClearEvent(user.GetTotalClearedGames());
  }
  return firstClear;
}

void StageScoreManager::Fail(int stageId) {
  Load();
  // The count belongs to LastPlayedStage, so a fail on another stage starts again from 0 and ends
  // at 1.
  if (stageId != data_.LastPlayedStage) data_.FailuresOfStage = 0;
  data_.LastPlayedStage = stageId;
  data_.FailuresOfStage += 1;
  Save();
  if (cooperatesWithUserDataManager) User::UserDataManager::Instance().IncrementGamePlayCount(false, 1);
  if (cooperatesWithAnalyticsManager) AnalyticsBridge::Send(DefaultEventKeys::EndStageKey(), LevelName(stageId), false);
}

}  // namespace Tidekit::Records
