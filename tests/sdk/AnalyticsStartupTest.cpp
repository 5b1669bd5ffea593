// Analytics through the SDK's own bridge: what the start-up sends before
// consent (the user record's first-launch facts and daily milestone) waits
// in the analytics manager and reaches the services once consent is given,
// in order and once; and the demo identifier switching on the ad side's
// extra logging.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/app/BuildFlavour.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/headless/services/DeviceProfile.h"
#include "common/NullMaxSdk.h"
#include "sdk/AnalyticsTestFakes.h"
#include "sdk/ads/AdManager.h"
#include "sdk/ads/AnalyticsBridge.h"
#include "sdk/analytics/AnalyticsEnvironment.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/platform/AdSdkRegistry.h"
#include "sdk/platform/IDeviceInfo.h"
#include "sdk/platform/IMaxSdk.h"
#include "sdk/platform/IUserMessagingPlatform.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/records/RecordStore.h"
#include "sdk/runtime/RuntimeInitializer.h"
#include "sdk/services/DialogLayer.h"
#include "sdk/services/TopDialogsManager.h"
#include "sdk/StartupDoubles.h"

namespace {

using Tidekit::Analytics::AnalyticsManager;
using Tidekit::Platform::IUserMessagingPlatform;
using Tidekit::Platform::ServiceSlot;

/// The whole start-up with doubles of the analytics services and no bridge
/// of the test's own. Without ad settings consent is the consent platform's
/// flow, and the maker's consent dialog waits for the player.
class AnalyticsStartup : public ::testing::Test {
 protected:
  AnalyticsStartup() {
    ServiceSlot<IUserMessagingPlatform>::Install(std::make_shared<Tidekit::testing::QuietUmp>());
    ServiceSlot<Tidekit::Platform::IDeviceInfo>::Install(
        std::make_shared<platform::ProfileDevice>(platform::DeviceProfile{}));
    sdk->engine().resources().HideResource("Settings/AdManager");
  }
  ~AnalyticsStartup() override {
    ServiceSlot<IUserMessagingPlatform>::Clear();
    ServiceSlot<Tidekit::Platform::IDeviceInfo>::Clear();
  }

  void Start() {
    Tidekit::RuntimeInitializer::InitializeBeforeSceneLoad();
    sdk->Step(2);
  }
  /// The player accepts the consent dialog; the services report ready.
  void ConsentAndReady() {
    auto* layer = Tidekit::UI::TopDialogsManager::Instance().dialogs();
    ASSERT_NE(layer, nullptr);
    engine::Button* button = layer->iconDialogButton.get();
    ASSERT_TRUE(button && button->gameObject().activeInHierarchy());
    button->onClick.Invoke();
    ASSERT_TRUE(sdk->StepUntil([] { return AnalyticsManager::Instance().IsActivated(); }, 10));
    fakes.firebase->ReleaseDependencies();
    fakes.facebook->ReleaseInit();
    sdk->Step(3);
  }
  /// A user record whose first launch was a day ago, and nothing else: the
  /// install's first run ended before it was filled in.
  void InstalledADayAgo() {
    Tidekit::Records::SaveRecord("UserData", {{"firstLongDateString", sdk->clock().Now().AddDays(-1).FormatCompact()}});
  }
  [[nodiscard]] std::vector<std::string> FirebaseEvents() const {
    std::vector<std::string> names;
    for (const auto& e : fakes.firebase->events) names.push_back(e.name);
    return names;
  }
  [[nodiscard]] int FacebookCount(const std::string& name) const {
    return static_cast<int>(std::count_if(fakes.facebook->events.begin(), fakes.facebook->events.end(),
                                          [&](const auto& e) { return e.name == name; }));
  }

  Tidekit::testing::SdkTestHost sdk;
  Tidekit::testing::InstalledFakes fakes;
};

TEST_F(AnalyticsStartup, TheUserRecordsFactsWaitForConsentThenReachTheServicesOnce) {
  InstalledADayAgo();
  Start();
  auto& manager = AnalyticsManager::Instance();
  EXPECT_TRUE(manager.IsHolding());
  EXPECT_EQ(manager.HeldCallCount(), 3u);
  EXPECT_TRUE(fakes.firebase->properties.empty());
  EXPECT_TRUE(fakes.firebase->events.empty());
  EXPECT_TRUE(manager.GetSentEventNames().empty());  // held is not sent

  ConsentAndReady();
  const auto& app = sdk->engine().application();
  const std::string firstLaunchUnix =
      std::to_string(static_cast<long long>(sdk->clock().UtcNow().AddDays(-1).UnixSeconds()));
  EXPECT_EQ(fakes.firebase->properties,
            (std::vector<std::pair<std::string, std::string>>{{"first_install_version", app.version},
                                                              {"first_install_time", firstLaunchUnix}}));
  auto events = FirebaseEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), "daily_activation_001"), 1);
  EXPECT_EQ(FacebookCount("daily_activation_001"), Tidekit::Analytics::IsDebugBuild() ? 0 : 1);
  EXPECT_EQ(manager.HeldCallCount(), 0u);

  // Back the same day: the milestone was sent, not again.
  sdk->engine().application().Suspend();
  sdk->engine().application().Resume(60);
  sdk->Step(2);
  events = FirebaseEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), "daily_activation_001"), 1);
}

TEST_F(AnalyticsStartup, AMilestoneHeldByARunThatEndsBeforeConsentGoesOutInTheNextRun) {
  InstalledADayAgo();
  Start();
  ASSERT_EQ(AnalyticsManager::Instance().HeldCallCount(), 3u);
  Tidekit::ProcessStatics::ResetAll();  // the player leaves at the consent dialog

  Start();
  ConsentAndReady();
  auto events = FirebaseEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), "daily_activation_001"), 1);
}

TEST_F(AnalyticsStartup, PastTheBoundTheNewestCallsAreDroppedWithAWarning) {
  Start();
  auto& manager = AnalyticsManager::Instance();
  const size_t room = AnalyticsManager::kMaxHeldCalls - manager.HeldCallCount();
  const Tidekit::Analytics::EventKey<int32_t> key("held_call", "n");
  for (size_t i = 0; i < room + 10; ++i)
    EXPECT_EQ(Tidekit::AnalyticsBridge::Send(key, static_cast<int32_t>(i)), i < room) << i;
  EXPECT_FALSE(Tidekit::AnalyticsBridge::SendUniqueNamed("held_milestone"));  // dropped too
  EXPECT_EQ(sdk->log().CountContaining("calls are waiting for Activate; dropping the event held_call"), 1);

  ConsentAndReady();
  EXPECT_EQ(sdk->log().CountContaining("11 calls made before Activate were dropped"), 1);
  std::vector<int64_t> sent;  // the oldest, in the order they were made
  for (const auto& e : fakes.firebase->events)
    if (e.name == "held_call") sent.push_back(std::get<int64_t>(e.parameters[0].value));
  ASSERT_EQ(sent.size(), room);
  for (size_t i = 0; i < room; ++i) EXPECT_EQ(sent[i], static_cast<int64_t>(i));
  // A dropped milestone was never logged as sent, so its next chance takes it.
  EXPECT_TRUE(Tidekit::AnalyticsBridge::SendUniqueNamed("held_milestone"));
  sdk->Step(2);
  auto events = FirebaseEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), "held_milestone"), 1);
}

// ---------------------------------------------------------------------------
// The demo identifier

/// A MAX SDK that starts at once, loads every interstitial, and records the
/// debugging switches it is given.
class DebuggableMax final : public velmora_test::NullMaxSdk {
 public:
  bool verbose = false;
  int debuggerShown = 0;
  int interstitialLoads = 0;

  void SetVerboseLogging(bool on) override { verbose = on; }
  void ShowMediationDebugger() override { ++debuggerShown; }
  void LoadInterstitial(const std::string& id) override {
    ++interstitialLoads;
    Send(Event(Tidekit::Platform::MaxAdKind::Interstitial, Tidekit::Platform::MaxEventType::Loaded, id));
  }
  bool IsInterstitialReady(const std::string&) const override { return interstitialLoads > 0; }
};

TEST(DemoIdentifier, SwitchesOnTheMediationsDebuggingAndInADevelopmentBuildTheAdManagersDebugLog) {
  struct Case {
    const char* demoBundleId;  // the AnalyticsServices setting
    const char* identifier;    // the application's
    bool demo;
  } cases[] = {
      {"com.tidekit.demo", "com.tidekit.demo", true},
      {"com.tidekit.demo", "com.tidekit.demo.eardoctor", true},
      {"com.tidekit.demo", "com.tidekit.demonstration", false},
      {"com.tidekit.demo", "com.velmora.eardoctor", false},
      {"", "com.velmora.eardoctor", false},
  };
  for (const auto flavour : {engine::BuildFlavour::Development, engine::BuildFlavour::Release})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(engine::ToString(flavour)) + " build, " + c.identifier);
      engine::TestHost::Options options;
      options.flavour = flavour;
      Tidekit::testing::SdkTestHost sdk(options);
      Tidekit::MainThreadActionContainer::EnsureStarted();
      auto max = std::make_shared<DebuggableMax>();
      Tidekit::Platform::AdSdkRegistry::SetMaxSdk(max);
      Tidekit::Ads::AdManager::SetConsentQuery([] { return true; });
      sdk->engine().application().identifier = c.identifier;
      sdk->engine().resources().SetOverride("Settings/AnalyticsServices",
                                            std::string(R"({"demoBundleId": ")") + c.demoBundleId + "\"}");
      sdk->engine().resources().SetOverride("Settings/AdManager", R"({"modeInDevelopmentBuild": "SameAsRelease",
          "showsDebugLog": true, "showsBannerOnOpen": false, "usesBanner": false, "usesRewardBasedVideo": false,
          "maxAdIdsForAndroid": {"BannerId": "B", "InterstitialId": "I", "RewardedVideoId": "R"}})");

      auto& ads = Tidekit::Ads::AdManager::Instance();
      ads.InitAdMediation([&](bool) { ads.InitAdUnits(); });
      EXPECT_TRUE(sdk->StepUntil([&] { return max->interstitialLoads > 0; }, 30));
      sdk->Step(2);
      EXPECT_EQ(max->verbose, c.demo);
      EXPECT_EQ(max->debuggerShown, c.demo ? 1 : 0);
      EXPECT_EQ(sdk->log().Contains("SUCCESS: True, COUNTRY: FR, CPM: 1"), c.demo);
      // The manager's own lines need a development build as well.
      EXPECT_EQ(sdk->log().Contains("OnInterstitialLoaded: I"), c.demo && flavour == engine::BuildFlavour::Development);
      EXPECT_TRUE(sdk->log().Contains("AdManager.InitAdMediation: ApplovinMax"));  // always printed

      Tidekit::Ads::AdManager::SetConsentQuery({});
      Tidekit::Platform::AdSdkRegistry::Clear();
    }
}

}  // namespace
