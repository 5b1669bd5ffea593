/*
 * Keeps the user's lifetime counters and first-launch facts in one record, written back after each
 * change. Init loads the record, fills in what a first launch lacks and starts the
 * daily-activation checks; the counting methods then update the fields, save, and for games and
 * continues let the achievements re-check. Milestone events are sent when a day or clear count
 * equals one of the configured thresholds. Dates are kept as compact local-time text, so an
 * unreadable text has to be handled wherever one is parsed.
 */
#include "sdk/records/UserDataManager.h"

#include <stdexcept>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/ads/AnalyticsBridge.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/core/JsonFields.h"
#include "sdk/records/AchievementManager.h"
#include "sdk/records/RecordStore.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace Tidekit::User {
namespace {

using Analytics::DefaultEventKeys;

// The minimum date: what an unreadable first-launch text stands for.
constexpr engine::DateTime kMinDate{-62135596800LL * 1000000};

engine::DateTime UserNow() { return engine::Engine::Current().clock().Now(); }

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// A count that would pass the largest int stays there, with a warning:
// play counts drive show conditions and milestone events, so wrapping round
// to a negative count would turn both upside down.
int AddToUserCount(int count, int delta, const char* name) {
  int sum = 0;
  // On overflow the sum holds a wrapped value, so it is dropped: 2147483647 plus 1 returns
  // 2147483647, not a negative number.
  if (!__builtin_add_overflow(count, delta, &sum)) return sum;
  engine::Log::Warning(std::string("UserData.") + name + " is at its largest value; it stays there");
  return delta > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace

UserDataManager::UserDataManager()
    : thresholdsForDaliyActivationEvent(DefaultEventKeys::ThresholdsForDaliyActivationEvent()),
      thresholdsForStageClearEvent(DefaultEventKeys::ThresholdsForStageClearEvent()) {}

// A key that is present replaces the whole threshold list; an absent one keeps the list set by the
// constructor.
void from_json(const nlohmann::json& j, UserDataManager& m) {
  if (auto it = j.find("thresholdsForDaliyActivationEvent"); it != j.end())
    m.thresholdsForDaliyActivationEvent = it->get<std::vector<int>>();
  if (auto it = j.find("thresholdsForStageClearEvent"); it != j.end())
    m.thresholdsForStageClearEvent = it->get<std::vector<int>>();
}

void to_json(nlohmann::json& j, const UserDataManager::UserData& d) {
  j = nlohmann::json{{"TotalGames", d.TotalGames},
                     {"TotalClearedGames", d.TotalClearedGames},
                     {"TotalLoginDays", d.TotalLoginDays},
                     {"ContinuousLoginDays", d.ContinuousLoginDays},
                     {"firstLongDateString", d.firstLongDateString},
                     {"lastLongDateString", d.lastLongDateString},
                     {"TotalSessions", d.TotalSessions},
                     {"BestScore", d.BestScore},
                     {"TotalScore", d.TotalScore},
                     {"TotalContinues", d.TotalContinues},
                     {"FirstInstallVersion", d.FirstInstallVersion},
                     {"FirstInstallTime", d.FirstInstallTime},
                     {"ExtensionValueKeys", d.ExtensionValueKeys},
                     {"ExtensionValues", d.ExtensionValues},
                     {"VirtualCoins", nlohmann::json::array()}};
  // Coins are held as JSON text, so each is parsed back and stored as nested JSON rather than as a
  // quoted string. An entry that does not parse is left out of the saved record.
  for (const auto& coin : d.VirtualCoins) {
    auto parsed = nlohmann::json::parse(coin, nullptr, false);
    if (!parsed.is_discarded()) j["VirtualCoins"].push_back(parsed);
  }
}

void from_json(const nlohmann::json& j, UserDataManager::UserData& d) {
  const JsonFields::Reader read(j, "UserData");
  read("TotalGames", d.TotalGames);
  read("TotalClearedGames", d.TotalClearedGames);
  read("TotalLoginDays", d.TotalLoginDays);
  read("ContinuousLoginDays", d.ContinuousLoginDays);
  read("firstLongDateString", d.firstLongDateString);
  read("lastLongDateString", d.lastLongDateString);
  read("TotalSessions", d.TotalSessions);
  read("BestScore", d.BestScore);
  read("TotalScore", d.TotalScore);
  read("TotalContinues", d.TotalContinues);
  read("FirstInstallVersion", d.FirstInstallVersion);
  read("FirstInstallTime", d.FirstInstallTime);
  read("ExtensionValueKeys", d.ExtensionValueKeys);
  read("ExtensionValues", d.ExtensionValues);
  if (auto it = j.find("VirtualCoins"); it != j.end() && it->is_array()) {
    d.VirtualCoins.clear();
    // Dumping each entry to text keeps its content whatever its shape, and to_json turns it back
    // into the same JSON.
    for (const auto& coin : *it) d.VirtualCoins.push_back(coin.dump());
  }
}

void UserDataManager::LoadData() {
  // Starts from defaults, so nothing of an earlier record survives when the stored one is absent
  // or lacks fields.
  data_ = UserData{};
  if (auto j = Records::LoadRecord(UserDataKey)) from_json(*j, data_);
}

void UserDataManager::SaveData() {
  nlohmann::json j;
  to_json(j, data_);
  Records::SaveRecord(UserDataKey, j);
}

// The steps depend on their order: the record must be loaded before its gaps can be seen, and the
// first-launch text must be valid before the install time is derived from it. Each fact is filled
// in only when missing, so later runs keep the first values. A second call does nothing.
void UserDataManager::Init() {
  if (isInitialized) return;
  isInitialized = true;
  LoadData();
  // The callback fetches the manager anew instead of capturing this, and does nothing when none is
  // loaded. It uses SetRecord because the store's own write-back is already under way.
  IOUtility::EncryptedPrefs::RegisterSettingsRecord(IOUtility::SettingsRecord::UserData, [] {
    if (!UserDataManager::IsLoaded()) return;
    nlohmann::json j;
    to_json(j, UserDataManager::Instance().data_);
    Records::SetRecord(UserDataKey, j);
  });
  // An empty text on first launch and a damaged one both fail to parse, and both make the present
  // moment the first launch.
  if (!engine::DateTime::ParseCompact(data_.firstLongDateString)) {
    data_.firstLongDateString = UserNow().FormatCompact();
    SaveData();
  }
  auto& app = engine::Application::Current();
  if (data_.FirstInstallVersion.empty()) {
    data_.FirstInstallVersion = app.version;
    SaveData();
    AnalyticsBridge::Get()->SetUserProperty(Analytics::DefaultEventKeys::UserPropertyName::FirstInstallVersion,
                                            data_.FirstInstallVersion);
  }
  if (data_.FirstInstallTime.empty()) {
    // Unix seconds count from UTC; the first-launch text is local time.
    const auto& clock = engine::Engine::Current().clock();
    // UnixSeconds here counts the local reading as if it were UTC, so the offset is taken off: a
    // first launch at 10:00 local time with an offset of 3600 becomes 09:00 UTC.
    const double unixSeconds = GetFirstLaunchTime().UnixSeconds() - clock.UtcOffsetSeconds();
    data_.FirstInstallTime = std::to_string(static_cast<long long>(std::floor(unixSeconds)));
    SaveData();
    AnalyticsBridge::Get()->SetUserProperty(Analytics::DefaultEventKeys::UserPropertyName::FirstInstallTime,
                                            data_.FirstInstallTime);
  }
  // In the editor neither the check at start nor the one on resume takes place.
  if (!app.isEditor) {
    CheckDailyActivationEvent();
    // An app may stay in memory for days, so a threshold day can arrive without a new start;
    // checking on resume catches it.
    resumeListener_ = app.AddLifecycleListener([](const engine::LifecycleEvent& e) {
      if (e.kind == engine::LifecycleEvent::Kind::Resume && UserDataManager::IsLoaded())
        UserDataManager::Instance().CheckDailyActivationEvent();
    });
  }
}

engine::DateTime UserDataManager::GetFirstLaunchTime() const {
  auto parsed = engine::DateTime::ParseCompact(data_.firstLongDateString);
  return parsed ? *parsed : kMinDate;
}

// Both ends are local clock readings, so no UTC offset enters the difference.
double UserDataManager::GetTimeSpanFromInstall() const { return UserNow().SecondsSince(GetFirstLaunchTime()); }

bool UserDataManager::Login() {
  const engine::DateTime now = UserNow();
  auto last = engine::DateTime::ParseCompact(data_.lastLongDateString);
  // Whole calendar days between the two dates; no last login is a new day.
  long long days = 1;
  // Comparing dates without their time makes 23:59 yesterday to 00:01 today one day, though only
  // two minutes passed; a second login on the same date gives 0.
  if (last) days = static_cast<long long>(std::llround(now.Date().SecondsSince(last->Date()) / 86400.0));
  // If the clock was set back, days is negative: the counts stay, but the last login date below
  // still moves to the present one.
  if (days >= 1) {
    data_.TotalLoginDays = AddToUserCount(data_.TotalLoginDays, 1, "TotalLoginDays");
    // Exactly one day continues the streak. A gap of three days restarts it at 1, as today itself
    // counts; the very first login goes from 0 to 1.
    data_.ContinuousLoginDays = (days == 1) ? AddToUserCount(data_.ContinuousLoginDays, 1, "ContinuousLoginDays") : 1;
  }
  data_.lastLongDateString = now.FormatCompact();
  SaveData();
  return days > 0;
}

// Counts are raised before the achievement check, which reads GetTotalGames and would otherwise
// lag one call behind. A failed game raises the total but not the cleared count.
int UserDataManager::IncrementGamePlayCount(bool isSuccess, int delta) {
  // A negative count is the caller's mistake: raised to it, nothing changed.
  if (delta < 0) throw std::invalid_argument("Must greater than 0");
  if (delta == 0) return data_.TotalGames;
  data_.TotalGames = AddToUserCount(data_.TotalGames, delta, "TotalGames");
  // Not part of UserData, so it is never saved and starts from 0 with each new manager object.
  currentGames_ = AddToUserCount(currentGames_, delta, "CurrentGames");
  if (isSuccess) data_.TotalClearedGames = AddToUserCount(data_.TotalClearedGames, delta, "TotalClearedGames");
  SaveData();
  CheckAchievements();
  return data_.TotalGames;
}

void UserDataManager::IncrementTotalSessions() {
  data_.TotalSessions = AddToUserCount(data_.TotalSessions, 1, "TotalSessions");
  SaveData();
}

void UserDataManager::IncrementContinueCount(int delta) {
  if (delta < 0) throw std::invalid_argument("Must greater than 0");
  if (delta == 0) return;
  data_.TotalContinues = AddToUserCount(data_.TotalContinues, delta, "TotalContinues");
  SaveData();
  CheckAchievements();
}

void UserDataManager::CheckAchievements() { Records::AchievementManager::Default().CheckGameAchievements(); }

void UserDataManager::CheckDailyActivationEvent() {
  // Only full 24-hour periods count, not calendar days: 47 hours after the first launch gives 1.
  const int days = static_cast<int>(std::trunc(GetTimeSpanFromInstall() / 86400.0));
  // Runs at the start and on each resume, so the same day can match several times; hence the
  // unique form of sending.
  if (Contains(thresholdsForDaliyActivationEvent, days))
    AnalyticsBridge::SendUniqueNamed(
        DefaultEventKeys::FormatMilestone(DefaultEventKeys::EventName::DailyActivationFormat, days));
}

void UserDataManager::CheckStageClearEvent(int clearedStageCount) {
  // Only an exact match sends: with a threshold of 10, a count of 11 sends nothing.
  if (Contains(thresholdsForStageClearEvent, clearedStageCount))
    AnalyticsBridge::SendUniqueNamed(
        DefaultEventKeys::FormatMilestone(DefaultEventKeys::EventName::StageClearFormat, clearedStageCount));
}

}  // namespace Tidekit::User
