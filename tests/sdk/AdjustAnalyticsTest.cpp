// The attribution wrapper: its start, tokened events only, attribution
// reports into the analytics manager, ad revenue sources, conversion values
// and the installer registration.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/resources/Resources.h"
#include "sdk/ads/AdRevenue.h"
#include "sdk/analytics/AdjustAnalytics.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/AnalyticsServices.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/storage/EncryptedPrefs.h"
#include "sdk/AnalyticsTestFakes.h"

namespace {

using namespace Tidekit::Analytics;
using Tidekit::Ads::AdMediationType;
using Tidekit::Ads::AdRevenue;
using Tidekit::Ads::AdType;

// Runs the Adjust wrapper against a fake service and checks what reaches that fake. The fixture
// starts the main-thread dispatcher and lays down the token table before a test first touches the
// wrapper, so stage_first_end is the one event with a token. Tests activate the wrapper, send
// events, revenue or conversion values, and read the fake's records. Attribution runs the other
// way, from the fake's callback through the dispatcher into AnalyticsManager.
class AdjustAnalyticsTest : public ::testing::Test {
 protected:
  AdjustAnalyticsTest() {
    Tidekit::MainThreadActionContainer::EnsureStarted();
    sdk->engine().resources().SetOverride("Settings/AdjustEventManager",
                                          R"({"adjustEvents": [{"Id": "stage_first_end", "Token": "tok1"}]})");
  }
  // Both sources are set through static functions rather than on the host, so one left behind
  // would carry over into the next test.
  ~AdjustAnalyticsTest() override {
    AnalyticsServices::SetMediationTypeSource(nullptr);
    AdjustAnalytics::SetInstallerPackageNameSource(nullptr);
  }
  Tidekit::testing::SdkTestHost sdk;
  Tidekit::testing::InstalledFakes fakes;
  AdjustAnalytics& adjust() { return AdjustAnalytics::Instance(); }
};

TEST_F(AdjustAnalyticsTest, StartNeedsATokenAndHoldsCallsUntilThen) {
  // Sent before any start, so the wrapper has to hold it; it is the single event found in the fake
  // after the successful Activate below.
  adjust().SendEvent(DefaultEventKeys::FirstClearStageKey(), DefaultEventKeys::FirstClearStageKey().BoxValues("s1", 2));
  adjust().Activate(true, "");
  EXPECT_TRUE(sdk->log().Contains("AdjustAnalytics: Invalid Adjust token."));
  // A usable token is not enough: with false as the first argument the service stays unstarted and
  // the held event stays held.
  adjust().Activate(false, "abcdefabcdef");
  EXPECT_FALSE(adjust().IsActivated());
  EXPECT_TRUE(fakes.adjust->events.empty());

  adjust().Activate(true, "abcdefabcdef");
  // The repeated call must change nothing: starts stays at 1 and the held event is not delivered a
  // second time.
  adjust().Activate(true, "abcdefabcdef");
  EXPECT_EQ(fakes.adjust->starts, 1);
  EXPECT_EQ(fakes.adjust->config.appToken, "abcdefabcdef");
  EXPECT_TRUE(fakes.adjust->config.needsCost);
  EXPECT_TRUE(fakes.adjust->enabled);
  EXPECT_TRUE(fakes.adjust->consent);
  ASSERT_EQ(fakes.adjust->events.size(), 1u);
  const auto& e = fakes.adjust->events[0];
  EXPECT_EQ(e.token, "tok1");
  // Boxed values arrive as text under the key's parameter names, so the integer 2 becomes "2", and
  // both parameter sets carry the same pairs.
  const Tidekit::Platform::AdjustParameters expected{{"level_name", "s1"}, {"failure_count", "2"}};
  EXPECT_EQ(e.callbackParameters, expected);
  EXPECT_EQ(e.partnerParameters, expected);

  adjust().SendEvent(DefaultEventKeys::BeginTutorialKey(), {});  // no token: dropped
  EXPECT_EQ(fakes.adjust->events.size(), 1u);

  sdk->engine().application().Suspend();
  sdk->engine().application().Resume(3);
  EXPECT_EQ(fakes.adjust->pauses, 1);
  EXPECT_EQ(fakes.adjust->resumes, 1);
}

TEST_F(AdjustAnalyticsTest, AttributionReportsReachTheAnalyticsManagerOnTheMainThread) {
  adjust().Activate(true, "abcdefabcdef");
  Tidekit::Platform::AdjustAttribution a;
  a.network = "adnet";
  a.campaign = "spring";
  a.costAmount = 0.75;
  a.costCurrency = "USD";
  // The report comes in on another thread, and join lets the callback finish first. The network
  // still being empty afterwards shows that the report waits for the next Step, which runs it on
  // the main thread.
  std::thread([&] { fakes.adjust->pendingAttribution(a); }).join();
  EXPECT_EQ(AnalyticsManager::Instance().GetInitialAttributionNetwork(), "");
  sdk->Step();
  EXPECT_EQ(AnalyticsManager::Instance().GetInitialAttributionNetwork(), "adnet");
  EXPECT_EQ(AnalyticsManager::Instance().GetInitialAttributionCPI(), "0.75 USD");
}

TEST_F(AdjustAnalyticsTest, AdRevenueSourceFollowsTheMediation) {
  adjust().Activate(true, "abcdefabcdef");
  AdRevenue r(0.02, "USD", "net", AdType::Interstitial, "unit", "place", "exact");
  // A null source marks a mediation whose revenue must be dropped with a log line.
  struct Case {
    AdMediationType mediation;
    const char* source;
  };
  for (Case c : {Case{AdMediationType::ApplovinMax, "applovin_max_sdk"},
                 Case{AdMediationType::IronsourceLevelplay, "ironsource_sdk"},
                 Case{AdMediationType::AdmobOpenbidding, "admob_sdk"}, Case{AdMediationType::Dummy, nullptr}}) {
    AnalyticsServices::SetMediationTypeSource([c] { return c.mediation; });
    // The fake keeps its records across the cases, so each case compares with the count taken just
    // before its own send.
    const size_t before = fakes.adjust->revenues.size();
    adjust().SendAdRevenueEvent(r);
    if (!c.source) {
      EXPECT_EQ(fakes.adjust->revenues.size(), before);
      EXPECT_TRUE(
          sdk->log().Contains("AdjustAnalytics.SendAdRevenueEvent: Adjust does not support the mediation: Dummy"));
      continue;
    }
    ASSERT_EQ(fakes.adjust->revenues.size(), before + 1);
    const auto& rec = fakes.adjust->revenues.back();
    EXPECT_EQ(rec.source, c.source);
    EXPECT_EQ(rec.network, "net");
    EXPECT_EQ(rec.unit, "unit");
    EXPECT_EQ(rec.placement, "place");
  }
}

TEST_F(AdjustAnalyticsTest, ConversionValueCoarseBands) {
  adjust().Activate(true, "abcdefabcdef");
  // The values sit on both sides of each band edge: 21 is still low, 22 to 42 is medium, and 43 is
  // high.
  for (int v : {21, 22, 42, 43}) adjust().UpdateConversionValue(v);
  EXPECT_EQ(fakes.adjust->conversions,
            (std::vector<std::pair<int, std::string>>{{21, "low"}, {22, "medium"}, {42, "medium"}, {43, "high"}}));
}

TEST_F(AdjustAnalyticsTest, ANewInstallerIsRegisteredOnce) {
  AdjustAnalytics::SetInstallerPackageNameSource([] { return std::optional<std::string>("com.android.vending"); });
  adjust().Activate(true, "abcdefabcdef");
  EXPECT_TRUE(sdk->log().Contains("AnalyticsEvent:register_installer, installer_package_name=com.android.vending"));
  // The stored name is what lets a later run recognise the same installer and stay silent.
  EXPECT_EQ(Tidekit::IOUtility::EncryptedPrefs::LoadEncryptedString("installer_package_name"), "com.android.vending");

  Tidekit::ProcessStatics::ResetAll();  // the next run, same installer
  Tidekit::MainThreadActionContainer::EnsureStarted();
  // Emptied so that the count below covers the second run alone; the first run's registration line
  // would otherwise be counted.
  sdk->log().Clear();
  AdjustAnalytics::Instance().Activate(true, "abcdefabcdef");
  EXPECT_EQ(sdk->log().CountContaining("register_installer"), 0);
}

}  // namespace
