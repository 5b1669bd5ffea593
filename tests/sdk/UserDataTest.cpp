/*
 * Checks the saved record of a player's history: first launch, login days, play counts, milestone
 * events and the repair of bad stored values. The tests move the host's clock and write the
 * "UserData" record themselves. UserDataManager keeps the data in memory after loading it, so a
 * record has to be saved before the first User() call or be followed by ResetInstance, which
 * stands for a new run of the game.
 */
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "sdk/AdTestSupport.h"
#include "sdk/records/RecordStore.h"
#include "sdk/records/UserDataManager.h"

using Tidekit::User::UserDataManager;

namespace {
class UserData : public adtest::AdFixture {
 protected:
  // Asks for the instance on each call, because a reference kept across ResetInstance would point
  // at the discarded one.
  UserDataManager& User() { return UserDataManager::Instance(); }
};
}  // namespace

TEST_F(UserData, FirstLaunchFactsAreSetOnceAndKept) {
  // The offset makes local time and UTC differ, so a mix-up shows: the date string is in local
  // time, while the install time is in UTC seconds.
  host.clock().SetUtcOffset(3600);  // local time one hour ahead of UTC
  auto& user = User();
  EXPECT_EQ(user.data().firstLongDateString, host.clock().Now().FormatCompact());
  EXPECT_EQ(user.data().FirstInstallVersion, host.engine().application().version);
  EXPECT_EQ(user.data().FirstInstallTime, std::to_string(static_cast<long long>(host.clock().UtcNow().UnixSeconds())));
  EXPECT_EQ(bridge->Properties().size(), 2u);
  // Taken as a copy, since the record it comes from goes away with ResetInstance below.
  const std::string first = user.data().firstLongDateString;

  // The next run reads the record back and changes nothing.
  host.clock().Advance(86400 * 2);
  UserDataManager::ResetInstance();
  EXPECT_EQ(User().data().firstLongDateString, first);
  EXPECT_NEAR(User().GetTimeSpanFromInstall(), 86400 * 2, 1e-6);
}

TEST_F(UserData, UnreadableFirstLaunchIsReplacedByNow) {
  // Saved before the first User() call, so the manager loads this record instead of starting a new
  // one.
  Tidekit::Records::SaveRecord("UserData", {{"TotalGames", 7}, {"firstLongDateString", "not a date"}});
  EXPECT_EQ(User().data().firstLongDateString, host.clock().Now().FormatCompact());
  EXPECT_EQ(User().GetTotalGames(), 7);  // the rest of the record is kept
}

TEST_F(UserData, LoginCountsDaysAndStreaks) {
  struct Step {
    double hoursLater;
    bool newDay;
    int total, continuous;
  };
  // 09:00 on day 1 (no login yet), day 1 again, day 2, day 2, day 5.
  const Step steps[] = {{0, true, 1, 1}, {5, false, 1, 1}, {14, true, 2, 2}, {3, false, 2, 2}, {72, true, 3, 1}};
  for (const Step& s : steps) {
    host.clock().Advance(s.hoursLater * 3600);
    EXPECT_EQ(User().Login(), s.newDay) << host.clock().Now().FormatIso();
    EXPECT_EQ(User().data().TotalLoginDays, s.total);
    EXPECT_EQ(User().data().ContinuousLoginDays, s.continuous);
  }
}

TEST_F(UserData, GameCountsIgnoreZeroAndRefuseNegatives) {
  // The first argument says whether the games were cleared: true adds to both counts, false only
  // to the total.
  EXPECT_EQ(User().IncrementGamePlayCount(true, 2), 2);
  EXPECT_EQ(User().GetTotalClearedGames(), 2);
  EXPECT_EQ(User().IncrementGamePlayCount(false, 1), 3);
  EXPECT_EQ(User().GetTotalClearedGames(), 2);
  EXPECT_EQ(User().GetCurrentGames(), 3);

  // Removes only the stored record; the counts stay in memory. That makes a later save visible,
  // because it would bring the record back.
  Tidekit::Records::DeleteRecord("UserData");
  EXPECT_EQ(User().IncrementGamePlayCount(true, 0), 3);
  EXPECT_FALSE(Tidekit::Records::HasRecord("UserData"));  // nothing saved

  // A negative count is raised to the caller, and nothing is counted or saved.
  auto raises = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::string("nothing raised");
  };
  EXPECT_EQ(raises([&] { User().IncrementGamePlayCount(true, -1); }), "Must greater than 0");
  EXPECT_EQ(raises([&] { User().IncrementContinueCount(-2); }), "Must greater than 0");
  EXPECT_EQ(User().GetTotalGames(), 3);
  EXPECT_EQ(User().GetTotalClearedGames(), 2);
  EXPECT_EQ(User().data().TotalContinues, 0);
  EXPECT_FALSE(Tidekit::Records::HasRecord("UserData"));
}

TEST_F(UserData, MilestoneEventsAreSentOncePerThreshold) {
  // The manager has to exist before the clock moves, because its creation fixes the install time
  // from which the days are counted.
  auto& user = User();
  host.clock().Advance(86400 * 3 + 10);
  // Coming back from suspension runs the daily check by itself, so the explicit call after it is
  // the second one and must send nothing.
  host.engine().application().Suspend();
  host.engine().application().Resume(10);  // back on day 3
  user.CheckDailyActivationEvent();        // again: still once
  EXPECT_EQ(bridge->Count("daily_activation_003"), 1);
  user.CheckStageClearEvent(5);
  user.CheckStageClearEvent(6);
  EXPECT_EQ(bridge->Count("stage_clear_005"), 1);
  EXPECT_EQ(bridge->Count("stage_clear_006"), 0);
}

TEST_F(UserData, StoredNumbersOutOfRangeAreReadAsTheNearestCountWithAWarning) {
  struct Case {
    nlohmann::json stored;
    int totalGames;
    long long extension;
  };
  // Covers doubles and integers beyond both ends of int, including values just one past them.
  // 18446744073709551615 is the largest unsigned 64-bit number, which would turn into -1 if it
  // were read as signed. The smallest int is written as a subtraction because 2147483648 alone
  // does not fit an int.
  const Case cases[] = {
      {1e20, 2147483647, 1},
      {-1e20, -2147483647 - 1, 1},
      {99999999999LL, 2147483647, 1},
      {18446744073709551615ULL, 2147483647, 1},
      {2147483648.0, 2147483647, 1},
      {-2147483649.0, -2147483647 - 1, 1},
      {12.0, 12, 1},
  };
  for (const Case& c : cases) {
    Tidekit::Records::SaveRecord("UserData", {{"TotalGames", c.stored}, {"ExtensionValues", {1}}});
    UserDataManager::ResetInstance();
    engine::ScopedLogCapture log;
    EXPECT_EQ(User().GetTotalGames(), c.totalGames) << c.stored.dump();
    // 12.0 is a whole number stored as a double and is in range, so it is read without a warning.
    EXPECT_EQ(log.sink().CountContaining("UserData.TotalGames is out of range"), c.totalGames == 12 ? 0 : 1)
        << c.stored.dump();
  }
  // List elements are limited one by one, so the 5 survives beside two values out of range. A text
  // where a number belongs is reported as not readable instead.
  Tidekit::Records::SaveRecord("UserData", {{"ExtensionValues", {1e30, -1e30, 5}}, {"TotalSessions", "many"}});
  UserDataManager::ResetInstance();
  engine::ScopedLogCapture log;
  EXPECT_EQ(User().data().ExtensionValues,
            (std::vector<long long>{std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min(), 5}));
  EXPECT_EQ(log.sink().CountContaining("UserData.ExtensionValues[0] is out of range"), 1);
  EXPECT_EQ(log.sink().CountContaining("UserData.TotalSessions is not readable"), 1);
}

TEST_F(UserData, CountsAtTheirLargestStayThereInsteadOfWrapping) {
  const int max = std::numeric_limits<int>::max();
  // TotalClearedGames starts one below the limit, so adding 5 crosses it partway; the others are
  // already at the limit.
  Tidekit::Records::SaveRecord("UserData", {{"TotalGames", max},
                                            {"TotalClearedGames", max - 1},
                                            {"TotalSessions", max},
                                            {"TotalContinues", max},
                                            {"TotalLoginDays", max},
                                            {"ContinuousLoginDays", max}});
  UserDataManager::ResetInstance();
  engine::ScopedLogCapture log;
  EXPECT_EQ(User().IncrementGamePlayCount(true, 5), max);
  EXPECT_EQ(User().GetTotalClearedGames(), max);
  User().IncrementTotalSessions();
  User().IncrementContinueCount(3);
  // The day still counts as new although the total can no longer grow, so callers can rely on the
  // result.
  EXPECT_TRUE(User().Login());
  const auto& d = User().data();
  EXPECT_EQ((std::vector<int>{d.TotalGames, d.TotalClearedGames, d.TotalSessions, d.TotalContinues, d.TotalLoginDays}),
            std::vector<int>(5, max));
  EXPECT_EQ(log.sink().CountContaining("is at its largest value"), 6);
  // Reloading shows that the limited value is also what was saved.
  UserDataManager::ResetInstance();
  EXPECT_EQ(User().GetTotalGames(), max) << "saved as it stands";
}
