// The app-events wrapper: renamed events and parameters, the value to sum,
// the rating scale, and events held until the service has started.
#include <gtest/gtest.h>

#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/analytics/FacebookAnalytics.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/AnalyticsTestFakes.h"

namespace {

using namespace Tidekit::Analytics;

// Sends events through the wrapper and reads back what reached a fake service. Activation asks the
// service to start; events sent meanwhile are held until ReleaseInit and a step of the host let
// them through. The first test then compares names, parameters and the value to sum with what was
// sent, and the other two look at the start itself. The privacy check is static state, so the
// fixture clears it after a test.
class FacebookAnalyticsTest : public ::testing::Test {
 protected:
  FacebookAnalyticsTest() { Tidekit::MainThreadActionContainer::EnsureStarted(); }
  ~FacebookAnalyticsTest() override { FacebookAnalytics::SetCcpaCheck(nullptr); }
  Tidekit::testing::SdkTestHost sdk;
  Tidekit::testing::InstalledFakes fakes;
  FacebookAnalytics& facebook() { return FacebookAnalytics::Instance(); }
  // Returns the first match. A missing name records a failure and gives -1 so that the test can go
  // on, while a parameter that is not an int64_t makes std::get throw.
  int64_t IntParam(size_t event, const std::string& name) {
    for (const auto& [n, v] : fakes.facebook->events.at(event).parameters)
      if (n == name) return std::get<int64_t>(v);
    ADD_FAILURE() << "no parameter " << name;
    return -1;
  }
};

TEST_F(FacebookAnalyticsTest, EventsWaitForTheServiceAndAreRenamed) {
  facebook().Activate(true);
  EXPECT_EQ(facebook().state(), FacebookAnalytics::StateActivating);
  EXPECT_TRUE(fakes.facebook->options.empty());  // not under the Californian law

  facebook().SendEvent(DefaultEventKeys::PostRateScoreKey(), DefaultEventKeys::PostRateScoreKey().BoxValues(4));
  facebook().SendEvent(DefaultEventKeys::EndStageKey(), DefaultEventKeys::EndStageKey().BoxValues("s1", true));
  facebook().SendEvent(DefaultEventKeys::BeginTutorialKey(), {});
  EXPECT_TRUE(fakes.facebook->events.empty());

  fakes.facebook->ReleaseInit();
  sdk->Step();
  EXPECT_EQ(facebook().state(), FacebookAnalytics::StateActive);
  EXPECT_EQ(fakes.facebook->activations, 1);
  ASSERT_EQ(fakes.facebook->events.size(), 3u);

  EXPECT_EQ(fakes.facebook->events[0].name, "fb_mobile_rate");
  EXPECT_EQ(fakes.facebook->events[0].valueToSum, std::optional<float>(4.0f));
  EXPECT_EQ(IntParam(0, "score"), 4);
  // The key was sent with the score alone; the wrapper adds this parameter, so that 4 reads as 4
  // out of 5.
  EXPECT_EQ(IntParam(0, "fb_max_rating_value"), 5);

  EXPECT_EQ(fakes.facebook->events[1].name, "stage_end");  // not in the table: unchanged
  // The bool travels as an integer, true as 1.
  EXPECT_EQ(IntParam(1, "fb_success"), 1);
  EXPECT_EQ(std::get<std::string>(fakes.facebook->events[1].parameters[0].second), "s1");
  EXPECT_EQ(fakes.facebook->events[1].parameters[0].first, "fb_level");
  EXPECT_FALSE(fakes.facebook->events[1].valueToSum);

  EXPECT_EQ(fakes.facebook->events[2].name, "tutorial_begin");
  EXPECT_TRUE(fakes.facebook->events[2].parameters.empty());
}

TEST_F(FacebookAnalyticsTest, LimitedDataUseUnderTheCalifornianLaw) {
  FacebookAnalytics::SetCcpaCheck([] { return true; });
  facebook().Activate(true);
  EXPECT_EQ(fakes.facebook->options, std::vector<std::string>{"LDU"});
}

TEST_F(FacebookAnalyticsTest, AnInitialisedServiceIsNotStartedAgain) {
  // Set before Activate, which then finds nothing to start: no request is left pending and the
  // state stays idle.
  fakes.facebook->initialized = true;
  facebook().Activate(true);
  EXPECT_EQ(facebook().state(), FacebookAnalytics::StateIdle);
  EXPECT_FALSE(fakes.facebook->pendingInit);
}

}  // namespace
