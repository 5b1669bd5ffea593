// The analytics wrapper: its start-up states, calls held until the service
// is ready, parameter conversion, the timed wait remote config relies on,
// the once-per-install adjust id, ad revenue naming and the token request.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "sdk/ads/AdRevenue.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/AnalyticsServices.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/analytics/FirebaseAnalytics.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/AnalyticsTestFakes.h"

namespace {

using namespace Tidekit::Analytics;
using Tidekit::Ads::AdMediationType;
using Tidekit::Ads::AdRevenue;
using Tidekit::Ads::AdType;
using Tidekit::Platform::FirebaseParameter;

// Drives the analytics wrapper against a fake service whose answers the test releases by hand.
// Activate asks for the dependency check, and calls made before its answer are held; BecomeReady
// gives the answer and steps the host so that the wrapper turns active. The tests then read the
// events, properties and user ids the fake recorded. Two of them reset the process statics to get
// a fresh wrapper while the fake keeps its records.
class FirebaseAnalyticsTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the host and the fakes are already in place when
  // the container starts.
  FirebaseAnalyticsTest() { Tidekit::MainThreadActionContainer::EnsureStarted(); }
  // The source is static; a test that sets one would otherwise change the platform name seen by
  // the next test.
  ~FirebaseAnalyticsTest() override { AnalyticsServices::SetMediationTypeSource(nullptr); }
  Tidekit::testing::SdkTestHost sdk{Tidekit::testing::DevelopmentBuild()};
  Tidekit::testing::InstalledFakes fakes;
  FirebaseAnalytics& firebase() { return FirebaseAnalytics::Instance(); }
  // Releasing the answer is not enough by itself: the step gives the host a turn in which the
  // wrapper can take it up.
  void BecomeReady() {
    fakes.firebase->ReleaseDependencies();
    sdk->Step();
  }
};

TEST_F(FirebaseAnalyticsTest, AnEventBeforeReadyIsLoggedOnceReadyWithItsParameters) {
  firebase().Activate(true);
  EXPECT_EQ(firebase().state(), FirebaseAnalytics::StateActivating);
  // A development build collects crash reports but no analytics.
  EXPECT_FALSE(fakes.firebase->analyticsEnabled);
  EXPECT_TRUE(fakes.firebase->crashlyticsEnabled);

  AnalyticsManager::Instance().SendEvent(DefaultEventKeys::EndStageKey(), "stage_3", true);
  // Frames alone must not let the event out; it has to wait for the dependency answer.
  sdk->Step(3);
  EXPECT_TRUE(fakes.firebase->events.empty());

  BecomeReady();
  EXPECT_EQ(firebase().state(), FirebaseAnalytics::StateActive);
  ASSERT_EQ(fakes.firebase->events.size(), 1u);
  const auto& e = fakes.firebase->events[0];
  EXPECT_EQ(e.name, "stage_end");
  ASSERT_EQ(e.parameters.size(), 2u);
  EXPECT_EQ(std::get<std::string>(e.parameters[0].value), "stage_3");
  EXPECT_EQ(std::get<int64_t>(e.parameters[1].value), 1);  // bool as integer 1
}

TEST_F(FirebaseAnalyticsTest, ParameterConversion) {
  EXPECT_EQ(std::get<int64_t>(FirebaseAnalytics::ToParameter("n", ParameterType::Int, int32_t{7}).value), 7);
  // 5000000000 does not fit in 32 bits, so a conversion that went through int would change it.
  EXPECT_EQ(std::get<int64_t>(FirebaseAnalytics::ToParameter("n", ParameterType::Long, int64_t{5000000000}).value),
            5000000000);
  // The Float type is paired with a double because that is how floats are boxed. 0.25 has an exact
  // binary form, so plain equality holds.
  EXPECT_EQ(std::get<double>(FirebaseAnalytics::ToParameter("n", ParameterType::Float, 0.25).value), 0.25);
  EXPECT_EQ(std::get<int64_t>(FirebaseAnalytics::ToParameter("n", ParameterType::Bool, false).value), 0);
  EXPECT_EQ(std::get<std::string>(FirebaseAnalytics::ToParameter("n", ParameterType::String, "x").value), "x");
}

TEST_F(FirebaseAnalyticsTest, InactiveOrFailedStartLeavesCallsWaiting) {
  firebase().Activate(false);
  // An inactive start does not even ask for the dependency check, so there is nothing to release
  // later.
  EXPECT_TRUE(fakes.firebase->pendingDependencies.empty());
  // Passes when crash reports are on: the comparison with false is itself expected to be false.
  EXPECT_FALSE(fakes.firebase->crashlyticsEnabled == false);  // debug build keeps crash reports
  firebase().Activate(true);                                  // only the first call counts
  EXPECT_EQ(firebase().state(), FirebaseAnalytics::StateActivating);

  // The reset drops the wrapper along with the other process statics, so the container has to be
  // started again and Instance called anew.
  Tidekit::ProcessStatics::ResetAll();
  Tidekit::MainThreadActionContainer::EnsureStarted();
  FirebaseAnalytics::Instance().Activate(true);
  FirebaseAnalytics::Instance().SetUserProperty("p", "v");
  // The check itself ran to its end but reports a missing dependency. A finished task is thus not
  // enough to become active, and the property stays held.
  fakes.firebase->ReleaseDependencies(Tidekit::Platform::TaskStatus::RanToCompletion,
                                      Tidekit::Platform::DependencyStatus::UnavailableMissing);
  sdk->Step();
  EXPECT_EQ(FirebaseAnalytics::Instance().state(), FirebaseAnalytics::StateActivating);
  EXPECT_TRUE(fakes.firebase->properties.empty());
}

TEST_F(FirebaseAnalyticsTest, TimedWaitReportsWhetherActiveInTime) {
  std::vector<bool> results;
  firebase().Activate(true);
  firebase().DoAfterActivated([&](bool ok) { results.push_back(ok); }, 1.0);
  sdk->StepSeconds(0.9);
  EXPECT_TRUE(results.empty());
  // 0.9 s + 0.2 s = 1.1 s, past the limit of 1.0 s, so the wait ends with false.
  sdk->StepSeconds(0.2);
  EXPECT_EQ(results, std::vector<bool>{false});

  firebase().DoAfterActivated([&](bool ok) { results.push_back(ok); }, 1.0);
  sdk->StepSeconds(0.5);
  BecomeReady();
  // Exactly one new entry: the second wait ends with true after 0.5 s, and the first, which
  // already ran out, is not answered again.
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  firebase().DoAfterActivated([&](bool ok) { results.push_back(ok); }, 1.0);  // active: at once
  EXPECT_EQ(results, (std::vector<bool>{false, true, true}));
}

TEST_F(FirebaseAnalyticsTest, AdjustIdPropertyIsSetOnTheFirstRunOnly) {
  firebase().Activate(true);
  BecomeReady();
  firebase().SetUserPropertyOfAdjustId("adid-1");
  // The second id comes in the same run and is ignored, so the property keeps the first.
  firebase().SetUserPropertyOfAdjustId("adid-2");
  EXPECT_EQ(fakes.firebase->properties, (std::vector<std::pair<std::string, std::string>>{{"adjust_id", "adid-1"}}));

  Tidekit::ProcessStatics::ResetAll();  // the next run
  Tidekit::MainThreadActionContainer::EnsureStarted();
  FirebaseAnalytics::Instance().Activate(true);
  BecomeReady();
  FirebaseAnalytics::Instance().SetUserPropertyOfAdjustId("adid-3");
  // The fake outlives the reset, so its one entry is from the first run. The mark that the id was
  // sent must therefore be kept somewhere the reset does not reach.
  EXPECT_EQ(fakes.firebase->properties.size(), 1u);
}

TEST_F(FirebaseAnalyticsTest, AdRevenueNamesThePlatformAfterTheMediation) {
  firebase().Activate(true);
  BecomeReady();
  AdRevenue appOpen(0.01, "USD", "AdMobNet", AdType::AppOpen, "unit", "place", "exact");
  appOpen.SetAdFormat("APP_OPEN");
  firebase().SendAdRevenueEvent(appOpen);
  // Sent under the same mediation setting as the app-open ad, yet reported as AppLovin rather than
  // AdMob.
  AdRevenue banner(0.01, "USD", "net", AdType::Banner, "unit", "place", "exact");
  banner.SetAdFormat("BANNER");
  firebase().SendAdRevenueEvent(banner);
  ASSERT_EQ(fakes.firebase->events.size(), 2u);
  const auto& p = fakes.firebase->events[0].parameters;
  std::vector<std::string> names;
  for (const auto& x : p) names.push_back(x.name);
  // The order matters as well as the names, since the checks below pick values by position: 0 is
  // the platform, 4 the value.
  EXPECT_EQ(names,
            (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
  EXPECT_EQ(fakes.firebase->events[0].name, "ad_impression");
  EXPECT_EQ(std::get<std::string>(p[0].value), "AdMob");
  EXPECT_EQ(std::get<double>(p[4].value), 0.01);
  EXPECT_EQ(std::get<std::string>(fakes.firebase->events[1].parameters[0].value), "AppLovin");

  // The source is asked again for a later event, so a change takes effect without a new
  // activation.
  AnalyticsServices::SetMediationTypeSource([] { return AdMediationType::IronsourceLevelplay; });
  firebase().SendAdRevenueEvent(banner);
  EXPECT_EQ(std::get<std::string>(fakes.firebase->events[2].parameters[0].value), "ironSource");
  AnalyticsServices::SetMediationTypeSource([] { return AdMediationType::Dummy; });
  firebase().SendAdRevenueEvent(banner);
  // The count stays at 3: with no platform name for the mediation, the event is dropped and logged
  // instead of sent.
  EXPECT_EQ(fakes.firebase->events.size(), 3u);
  EXPECT_TRUE(sdk->log().Contains("FirebaseAnalytics.SendAdRevenueEvent: Not Supported Mediation: Dummy"));
}

TEST_F(FirebaseAnalyticsTest, SetUserIdRefusesAnEmptyId) {
  firebase().Activate(true);
  BecomeReady();
  firebase().SetUserId("");
  EXPECT_TRUE(sdk->log().Contains("FirebaseAnalytics.SetUserId: User ID is null."));
  // One call sets the id for both analytics and crash reports.
  firebase().SetUserId("player-1");
  EXPECT_EQ(fakes.firebase->userId, "player-1");
  EXPECT_EQ(fakes.firebase->crashlyticsUserId, "player-1");
}

TEST_F(FirebaseAnalyticsTest, TokenIsHandedOverButNeverLogged) {
  firebase().Activate(true);
  BecomeReady();
  std::vector<std::pair<bool, std::string>> answers;
  // The text is the token when ok is true and an error message when it is false.
  auto done = [&](bool ok, const std::string& t) { answers.emplace_back(ok, t); };
  firebase().GetToken(done, false);
  sdk->StepSeconds(9.5);
  EXPECT_TRUE(answers.empty());  // ten seconds of real time first
  // 9.5 s + 1.0 s passes the ten-second delay; the answer still has to be released and stepped
  // through.
  sdk->StepSeconds(1.0);
  fakes.firebase->ReleaseDependencies();
  sdk->Step(2);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::make_pair(true, std::string("secret-installation-token")));
  EXPECT_TRUE(sdk->log().Contains("FirebaseInstallations: GetFirebaseToken START"));
  EXPECT_TRUE(sdk->log().Contains("FirebaseInstallations: GetTokenAsync.task.IsFaulted: False"));
  EXPECT_TRUE(sdk->log().Contains("FirebaseInstallations: GetFirebaseToken END"));
  // The other log lines show that the request was traced, so this count checks the token itself is
  // left out of that trace.
  EXPECT_EQ(sdk->log().CountContaining("secret-installation-token"), 0);

  fakes.firebase->tokenStatus = Tidekit::Platform::TaskStatus::Faulted;
  firebase().GetToken(done, true);
  sdk->StepSeconds(10.5);
  fakes.firebase->ReleaseDependencies();
  sdk->Step(2);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], std::make_pair(false, std::string("GetTokenAsync's is not completed.")));
}

}  // namespace
