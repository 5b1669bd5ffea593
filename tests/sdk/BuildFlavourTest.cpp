// What the build flavour decides, under each flavour in any build: the
// analytics adapters made, the analytics service's collection and crash
// reports, the remote configuration's cache, the ad mediation chosen from
// the shipped settings, and where the re-engagement messages come from.
// (The forced-update dialog of each flavour is in StoreManagerTest.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/resources/Resources.h"
#include "sdk/AnalyticsTestFakes.h"
#include "sdk/ads/AdManager.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/FirebaseAnalytics.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/platform/ILocalNotificationService.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/remote_config/RemoteConfigManager.h"
#include "sdk/services/ReengagementNotificationManager.h"
#include "sdk/StartupDoubles.h"

namespace {

using engine::BuildFlavour;
using Tidekit::Analytics::AnalyticsManager;
using Tidekit::Analytics::FirebaseAnalytics;

// One row of the table: a flavour and what each service is expected to do under it. Both tests
// below run once per row.
struct Expected {
  BuildFlavour flavour;
  std::vector<std::string> adapters;
  bool analyticsCollection;
  bool crashReports;
  // True when the flavour makes the manager answer a cache time of 0, whatever the configured
  // cacheExpiration is.
  bool cacheExpirationIsZero;
  Tidekit::Ads::AdMediationType mediation;
  const char* reengagementBody;  ///< "default": the settings' JSON; "remote": the remote value
};

// The adapter lists are compared as whole vectors, so their order counts as well as their content.
// Development drops three of the five adapters but keeps crash reports on.
const Expected kFlavours[] = {
    {BuildFlavour::Development,
     {"LogAnalyticsAdapter", "FirebaseAnalyticsAdapter"},
     false,
     true,
     true,
     Tidekit::Ads::AdMediationType::Dummy,
     "default"},
    {BuildFlavour::Release,
     {"LogAnalyticsAdapter", "AdjustAnalyticsAdapter", "FirebaseAnalyticsAdapter", "FacebookAnalyticsAdapter",
      "EngineAnalyticsAdapter"},
     true,
     true,
     false,
     Tidekit::Ads::AdMediationType::ApplovinMax,
     "remote"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Expected. Without it a failing row would be printed as raw bytes.
void PrintTo(const Expected& e, std::ostream* os) { *os << engine::ToString(e.flavour); }

class BuildFlavourTest : public ::testing::TestWithParam<Expected> {
 protected:
  // Builds the options for the member initializer of sdk, so the flavour is fixed before the
  // engine starts and before any manager is created.
  static engine::TestHost::Options Host(BuildFlavour flavour) {
    engine::TestHost::Options o;
    o.flavour = flavour;
    return o;
  }
  // The members are initialized before this body runs, so the engine is up, the fakes are in their
  // slots and notifications is a valid pointer to install.
  BuildFlavourTest() {
    Tidekit::MainThreadActionContainer::EnsureStarted();
    Tidekit::Platform::ServiceSlot<Tidekit::Platform::ILocalNotificationService>::Install(notifications);
  }
  ~BuildFlavourTest() override {
    Tidekit::Platform::ServiceSlot<Tidekit::Platform::ILocalNotificationService>::Clear();
  }
  // Declared first so that it is built first and destroyed last: the fakes and the notification
  // double go away while the engine still exists.
  Tidekit::testing::SdkTestHost sdk{Host(GetParam().flavour)};
  Tidekit::testing::InstalledFakes fakes;
  std::shared_ptr<Tidekit::testing::PendingNotifications> notifications =
      std::make_shared<Tidekit::testing::PendingNotifications>();
};

TEST_P(BuildFlavourTest, AnalyticsRemoteConfigAndAdsFollowTheFlavour) {
  const Expected& e = GetParam();
  // Stops the test if the option did not reach the application, since every expectation after it
  // would then be about the wrong flavour.
  ASSERT_EQ(sdk->engine().application().buildFlavour, e.flavour);

  std::vector<std::string> adapters;
  for (const auto& a : AnalyticsManager::Instance().adapters()) adapters.emplace_back(a->TypeName());
  EXPECT_EQ(adapters, e.adapters);

  // Asks for collection to be on in both rows. Development still expects false, which shows the
  // flavour overriding the argument.
  FirebaseAnalytics::Instance().Activate(true);
  EXPECT_EQ(fakes.firebase->analyticsEnabled, e.analyticsCollection);
  EXPECT_EQ(fakes.firebase->crashlyticsEnabled, e.crashReports);

  auto& rc = Tidekit::RemoteConfig::RemoteConfigManager::Instance();
  if (e.cacheExpirationIsZero)
    EXPECT_EQ(rc.GetCacheExpiration(), 0.0);
  else
    EXPECT_EQ(rc.GetCacheExpiration(), rc.cacheExpiration.TotalSeconds());
  // Checked for both rows: the configured time is above zero, so the 0 seen under Development
  // comes from the flavour and not from the settings.
  EXPECT_GT(rc.cacheExpiration.TotalSeconds(), 0.0);

  // The shipped ad settings, on the phone the desktop stands in for.
  bool started = false;
  auto& ads = Tidekit::Ads::AdManager::Instance();
  ads.InitAdMediation([&](bool) { started = true; });
  // Gives the start's answer one frame to arrive. The lambda writes to a local by reference, so it
  // has to be called before the test ends.
  sdk->Step();
  EXPECT_TRUE(started);
  EXPECT_EQ(ads.adMediation()->Type, e.mediation);
}

TEST_P(BuildFlavourTest, ReengagementMessagesComeFromTheDefaultsOrTheRemoteValue) {
  const Expected& e = GetParam();
  // The outer JSON carries the inner one as an escaped string. The override must be in place
  // before the manager's Instance() is first used below.
  sdk->engine().resources().SetOverride("Settings/ReengagementNotificationManager",
                                        R"({"modeInDevelopmentBuild": "DefaultJson",
          "defaultReengagementRemoteConfigJson": "{\"notifications\": [{\"body\": \"default\", \"delay\": \"1d\"}]}"})");
  // Set before the fetch is released; the value becomes readable once the configuration is
  // activated.
  fakes.remoteConfig->remote["reengagement"] = R"({"notifications": [{"body": "remote", "delay": "1d"}]})";
  FirebaseAnalytics::Instance().Activate(true);
  // The order of the next steps matters: dependencies first, then the re-engagement manager, then
  // the fetch answer. The frames between them let the work posted by each step run.
  fakes.firebase->ReleaseDependencies();
  sdk->Step();
  static_cast<void>(Tidekit::Notifications::ReengagementNotificationManager::Instance());
  sdk->Step(2);
  fakes.remoteConfig->ReleaseFetch();
  sdk->Step(2);

  // Going to the background is what schedules the messages, so the pending list is read only after
  // it. Either JSON holds one notification, hence the size of 1.
  sdk->engine().application().Suspend();
  ASSERT_EQ(notifications->pending.size(), 1u);
  EXPECT_EQ(notifications->pending[0].title, e.reengagementBody);  // a body alone is the title
}

// The generator names each case after its flavour, giving for example
// "Flavours/BuildFlavourTest.<test>/Development" instead of an index.
INSTANTIATE_TEST_SUITE_P(Flavours, BuildFlavourTest, ::testing::ValuesIn(kFlavours),
                         [](const auto& test) { return std::string(engine::ToString(test.param.flavour)); });

}  // namespace
