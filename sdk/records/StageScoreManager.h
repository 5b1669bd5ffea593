#pragma once
// StageScoreManager: the SDK's stage records. It keeps the last played, last
// cleared and best cleared stage number (saved under "StageScoreData"),
// counts every finished stage as a played game in the user data manager, and
// sends the stage events (start, first start, end, first clear, score).
// Main thread only.
#include <cstdint>
#include <string>

namespace Tidekit::Records {

class StageScoreManager {
 public:
  static constexpr const char* StageScoreDataKey = "StageScoreData";

  struct StageData {
    int LastPlayedStage = -1;
    int LastClearedStage = -1;
    int BestStage = -1;         ///< highest cleared
    int BestStartedStage = -1;  ///< highest started, for the first-start event
    int FailuresOfStage = 0;    ///< fails of LastPlayedStage since it was started
  };

  /// The keeper the game uses: cooperates with the user data manager and
  /// the analytics.
  [[nodiscard]] static StageScoreManager& Default();

  bool cooperatesWithUserDataManager = true;
  bool cooperatesWithAnalyticsManager = true;

  void StartStage(int stageId);
  /// Records the clear; returns true when it is the first clear of the stage.
  bool Success(int stageId, int64_t score, int continueCount);
  void Fail(int stageId);

  [[nodiscard]] const StageData& data();
  [[nodiscard]] static std::string LevelName(int stageId) { return std::to_string(stageId); }

 private:
  void Load();
  void Save() const;
  bool loaded_ = false;
  StageData data_;
};

}  // namespace Tidekit::Records
