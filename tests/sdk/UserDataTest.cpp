#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "sdk/AdTestSupport.h"
#include "sdk/records/RecordStore.h"
#include "sdk/records/UserDataManager.h"

using Tidekit::User::UserDataManager;

namespace {
class UserData : public adtest::AdFixture {
 protected:
  UserDataManager& User() { return UserDataManager::Instance(); }
};
}  // namespace

TEST_F(UserData, FirstLaunchFactsAreSetOnceAndKept) {
  host.clock().SetUtcOffset(3600);  // local time one hour ahead of UTC
  auto& user = User();
  EXPECT_EQ(user.data().firstLongDateString, host.clock().Now().FormatCompact());
  EXPECT_EQ(user.data().FirstInstallVersion, host.engine().application().version);
  EXPECT_EQ(user.data().FirstInstallTime,
            std::to_string(static_cast<long long>(host.clock().UtcNow().UnixSeconds())));
  EXPECT_EQ(bridge->Properties().size(), 2u);
  const std::string first = user.data().firstLongDateString;

  // The next run reads the record back and changes nothing.
  host.clock().Advance(86400 * 2);
  UserDataManager::ResetInstance();
  EXPECT_EQ(User().data().firstLongDateString, first);
  EXPECT_NEAR(User().GetTimeSpanFromInstall(), 86400 * 2, 1e-6);
}

TEST_F(UserData, UnreadableFirstLaunchIsReplacedByNow) {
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
  EXPECT_EQ(User().IncrementGamePlayCount(true, 2), 2);
  EXPECT_EQ(User().GetTotalClearedGames(), 2);
  EXPECT_EQ(User().IncrementGamePlayCount(false, 1), 3);
  EXPECT_EQ(User().GetTotalClearedGames(), 2);
  EXPECT_EQ(User().GetCurrentGames(), 3);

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
  auto& user = User();
  host.clock().Advance(86400 * 3 + 10);
  host.engine().application().Suspend();
  host.engine().application().Resume(10);  // back on day 3
  user.CheckDailyActivationEvent();        // again: still once
  EXPECT_EQ(bridge->Count("daily_activation_003"), 1);
  user.CheckStageClearEvent(5);
  user.CheckStageClearEvent(6);
  EXPECT_EQ(bridge->Count("stage_clear_005"), 1);
  EXPECT_EQ(bridge->Count("stage_clear_006"), 0);
}
