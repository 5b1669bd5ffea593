/*
 * Unlocks achievements by comparing the user data manager's total game count with each registered
 * threshold. Checks and queries first load the saved ids, once; new unlocks are added to that
 * list, reported one by one and saved together at the end. Registered achievements live in memory,
 * while the unlocked ids persist.
 */
#include "sdk/records/AchievementManager.h"

#include <algorithm>
#include <memory>

#include "sdk/ads/AnalyticsBridge.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/records/RecordStore.h"
#include "sdk/records/UserDataManager.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace Tidekit::Records {

AchievementManager& AchievementManager::Default() {
  static std::unique_ptr<AchievementManager> instance;
  if (!instance) {
    instance = std::make_unique<AchievementManager>();
    // Registering the reset lets ProcessStatics destroy the instance; the next Default() call then
    // builds a new one that loads again.
    ProcessStatics::Register(&instance, [] { instance.reset(); });
  }
  return *instance;
}

void AchievementManager::AddGameAchievement(std::string id, int requiredGames) {
  gameAchievements_.push_back({std::move(id), requiredGames});
}

bool AchievementManager::IsUnlocked(const std::string& id) {
  Load();
  return std::find(unlocked_.begin(), unlocked_.end(), id) != unlocked_.end();
}

std::vector<std::string> AchievementManager::CheckGameAchievements() {
  std::vector<std::string> now;
  if (gameAchievements_.empty()) return now;
  Load();
  const int games = User::UserDataManager::Instance().GetTotalGames();
  for (const auto& a : gameAchievements_) {
    // IsUnlocked also sees ids pushed earlier in this loop, so an id registered twice with reached
    // thresholds is unlocked and reported once.
    if (games < a.requiredGames || IsUnlocked(a.id)) continue;
    unlocked_.push_back(a.id);
    now.push_back(a.id);
    AnalyticsBridge::Send(Analytics::DefaultEventKeys::UnlockAchievementKey(), a.id);
  }
  // One save covers the whole batch, and a check that unlocks nothing writes nothing.
  if (!now.empty()) Save();
  return now;
}

void AchievementManager::Load() {
  if (loaded_) return;
  // Set before reading, so a missing or broken record is not looked up again and the list simply
  // starts empty.
  loaded_ = true;
  IOUtility::EncryptedPrefs::RegisterSettingsRecord(IOUtility::SettingsRecord::Achievements, [] {
    SetRecord(AchievementDataKey, nlohmann::json{{"UnlockedIds", Default().unlocked_}});
  });
  if (auto j = LoadRecord(AchievementDataKey)) {
    if (auto it = j->find("UnlockedIds"); it != j->end() && it->is_array())
      for (const auto& id : *it)
        if (id.is_string()) unlocked_.push_back(id.get<std::string>());
  }
}

void AchievementManager::Save() const { SaveRecord(AchievementDataKey, nlohmann::json{{"UnlockedIds", unlocked_}}); }

}  // namespace Tidekit::Records
