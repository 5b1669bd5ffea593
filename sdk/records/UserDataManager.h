#pragma once
// UserDataManager: the user record that outlives every run — games played
// and cleared, login days, sessions, first launch — saved under "UserData"
// on every change. The show conditions read its play counts and its time
// since installation; it sends the daily-activation and stage-clear
// milestone events.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Clock.h"
#include "sdk/core/SettingsObject.h"

namespace Tidekit::User {

class UserDataManager final : public SettingsObject<UserDataManager> {
 public:
  static constexpr std::string_view ClassName = "UserDataManager";
  static constexpr const char* UserDataKey = "UserData";

  /// The persisted record, fields in their stored order.
  struct UserData {
    int TotalGames = 0;
    int TotalClearedGames = 0;
    int TotalLoginDays = 0;
    int ContinuousLoginDays = 0;
    std::string firstLongDateString;  ///< first launch, local "yyyyMMddHHmmss"
    std::string lastLongDateString;   ///< last login, same form
    int TotalSessions = 0;
    int BestScore = 0;
    int TotalScore = 0;
    int TotalContinues = 0;
    std::string FirstInstallVersion;
    std::string FirstInstallTime;  ///< Unix seconds of the first launch, decimal text
    std::vector<std::string> ExtensionValueKeys;
    std::vector<long long> ExtensionValues;
    std::vector<std::string> VirtualCoins;  ///< each entry's JSON text, kept as stored
  };

  // Settings.
  std::vector<int> thresholdsForDaliyActivationEvent;
  std::vector<int> thresholdsForStageClearEvent;

  UserDataManager();

  /// Loads the record, fills in the first-launch facts, checks the daily
  /// activation now and on every return to the app.
  void Init() override;

  /// A new login day (last step of the start): true when the day changed.
  bool Login();
  /// Counts `delta` finished games (and cleared ones when `isSuccess`);
  /// returns the new total. 0 changes nothing; a negative delta is refused
  /// with the error "Must greater than 0" and changes nothing.
  /// Throws std::invalid_argument "Must greater than 0" for a negative `delta`.
  int IncrementGamePlayCount(bool isSuccess, int delta);
  void IncrementTotalSessions();
  /// Throws std::invalid_argument "Must greater than 0" for a negative `delta`.
  void IncrementContinueCount(int delta);

  [[nodiscard]] int GetTotalGames() const { return data_.TotalGames; }
  [[nodiscard]] int GetTotalClearedGames() const { return data_.TotalClearedGames; }
  [[nodiscard]] int GetCurrentGames() const { return currentGames_; }
  /// Seconds from the first launch to now (from the minimum date when the
  /// stored text cannot be read).
  [[nodiscard]] double GetTimeSpanFromInstall() const;
  [[nodiscard]] engine::DateTime GetFirstLaunchTime() const;
  [[nodiscard]] const UserData& data() const { return data_; }

  void CheckDailyActivationEvent();
  void CheckStageClearEvent(int clearedStageCount);

  void LoadData();
  void SaveData();

  friend void from_json(const nlohmann::json& j, UserDataManager& m);

 private:
  void CheckAchievements();
  UserData data_;
  int currentGames_ = 0;
  int resumeListener_ = 0;
};

void to_json(nlohmann::json& j, const UserDataManager::UserData& d);
void from_json(const nlohmann::json& j, UserDataManager::UserData& d);

}  // namespace Tidekit::User
