#pragma once
// AchievementManager: the SDK's game-count achievements. The user data
// manager asks it to re-check after each change of the game counters; an
// achievement whose required number of games is reached is unlocked once,
// saved under "AchievementData" and reported as "unlock_achievement".
// Main thread only.
#include <string>
#include <vector>

namespace Tidekit::Records {

class AchievementManager {
 public:
  static constexpr const char* AchievementDataKey = "AchievementData";

  struct GameAchievement {
    std::string id;
    int requiredGames = 0;
  };

  [[nodiscard]] static AchievementManager& Default();

  /// Registers a game-count achievement (none are registered by default).
  void AddGameAchievement(std::string id, int requiredGames);
  /// Unlocks every registered achievement whose games are reached; returns
  /// the ids unlocked by this call.
  std::vector<std::string> CheckGameAchievements();
  [[nodiscard]] bool IsUnlocked(const std::string& id);

 private:
  void Load();
  void Save() const;
  bool loaded_ = false;
  std::vector<GameAchievement> gameAchievements_;
  std::vector<std::string> unlocked_;
};

}  // namespace Tidekit::Records
