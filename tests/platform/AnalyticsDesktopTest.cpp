// The desktop stand-ins write what they receive as JSON lines under the data
// directory. An event sent before the analytics service is ready reaches its
// file once the service is ready, with its parameters.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/app/Files.h"
#include "engine/core/TestHost.h"
#include "engine/resources/Resources.h"
#include "platform/desktop/services/AdjustDesktopService.h"
#include "platform/desktop/services/AnalyticsDesktopServices.h"
#include "platform/desktop/services/EngineAnalyticsDesktopService.h"
#include "platform/desktop/services/FacebookDesktopService.h"
#include "platform/desktop/services/FirebaseDesktopService.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/analytics/EngineAnalyticsAdapter.h"
#include "sdk/analytics/FacebookAnalytics.h"
#include "sdk/analytics/FirebaseAnalytics.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/ProcessStatics.h"
#include "tests/platform/StepUntilAnswered.h"

namespace {

// Steps frames until `done()` holds, giving the services' own threads a
// moment of real time after each frame; false after `maxRealSeconds`.
using platformtest::StepUntilAnswered;

using namespace Tidekit::Analytics;

// A file that does not exist yet gives an empty list, so tests can poll a path before the first
// write. A malformed line makes parse throw, which fails the test.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> out;
  auto text = engine::files::ReadFile(path);
  if (!text) return out;
  std::istringstream in(*text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(nlohmann::json::parse(line));
  return out;
}

// Records without an "event" key are left out, so other lines a service writes to the same file do
// not disturb the counts and indexes used below.
std::vector<nlohmann::json> Events(const std::string& path) {
  std::vector<nlohmann::json> out;
  for (auto& l : ReadLines(path))
    if (l.contains("event")) out.push_back(l);
  return out;
}

// The services run on the host's clock and write into its data directory, so host is declared
// first and, as members are destroyed in reverse order, goes last.
class AnalyticsDesktopTest : public ::testing::Test {
 protected:
  AnalyticsDesktopTest() {
    Tidekit::MainThreadActionContainer::EnsureStarted();
    options.dataDir = host.dataDir();
    // Two simulated seconds leave a window in which a test can send events before the services are
    // ready; the flavour test looks at the file after one second, inside it.
    options.startDelaySeconds = 2.0;
    options.attribution.network = "adnet";
    options.attribution.campaign = "spring";
    services = std::make_unique<Tidekit::Desktop::DesktopAnalyticsServices>(options, host.clock());
  }
  // The body runs before the members are destroyed, so the host is still alive while the statics
  // are reset and the services shut down.
  ~AnalyticsDesktopTest() override {
    Tidekit::ProcessStatics::ResetAll();  // the wrappers let go of the services first
    services.reset();
  }
  engine::TestHost host;
  Tidekit::Desktop::DesktopAnalyticsOptions options;
  std::unique_ptr<Tidekit::Desktop::DesktopAnalyticsServices> services;
};

// Adds the build flavour as a parameter to the same set of services, so each flavour gets a fresh
// host and an empty data directory.
class AnalyticsDesktopFlavourTest : public AnalyticsDesktopTest,
                                    public ::testing::WithParamInterface<engine::BuildFlavour> {};

TEST_P(AnalyticsDesktopFlavourTest, AnEventSentBeforeReadyIsWrittenOnceReadyCollectedOnlyInARelease) {
  const engine::BuildFlavour flavour = GetParam();
  // The flavour is set before the manager is fetched and activated, so that whatever activation
  // reads from the application already sees it.
  host.engine().application().buildFlavour = flavour;
  auto& analytics = AnalyticsManager::Instance();
  analytics.Activate(true);
  // The two values fill the key's parameters in order: "stage_4" comes out as level_name and 2 as
  // failure_count.
  analytics.SendEvent(DefaultEventKeys::FirstClearStageKey(), "stage_4", 2);
  host.StepSeconds(1.0);
  EXPECT_TRUE(Events(services->firebase().path()).empty());  // the service starts after two seconds

  ASSERT_TRUE(StepUntilAnswered(
      host, [&] { return !Events(services->firebase().path()).empty(); }, 5));
  // The wait above ends as soon as one event is in the file. These extra frames give a duplicate
  // the chance to appear before the count is checked.
  host.StepSeconds(0.1);
  auto events = Events(services->firebase().path());
  ASSERT_EQ(events.size(), 1u);
  const auto& e = events[0];
  EXPECT_EQ(e["event"], "stage_first_end");
  EXPECT_EQ(e["parameters"]["level_name"], "stage_4");
  EXPECT_EQ(e["parameters"]["failure_count"], 2);
  // The event is written in both flavours; only the flag differs, true for Release and false for
  // Development.
  EXPECT_EQ(e["collectionEnabled"], flavour == engine::BuildFlavour::Release);
  EXPECT_TRUE(e.contains("time"));
}

// The generator names each case after its flavour instead of an index. GoogleTest requires these
// names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Flavours, AnalyticsDesktopFlavourTest,
                         ::testing::Values(engine::BuildFlavour::Development, engine::BuildFlavour::Release),
                         [](const auto& test) { return std::string(engine::ToString(test.param)); });

TEST_F(AnalyticsDesktopTest, EachStandInWritesItsOwnFile) {
  FacebookAnalytics::Instance().Activate(true);
  // The boxed 4 is the score and ends up in valueToSum, while the maximum of 5 checked below comes
  // from the key and not from this call.
  FacebookAnalytics::Instance().SendEvent(DefaultEventKeys::PostRateScoreKey(),
                                          DefaultEventKeys::PostRateScoreKey().BoxValues(4));
  EngineAnalyticsAdapter engineAdapter;
  engineAdapter.AddFilter(std::make_shared<AllFilter>());
  engineAdapter.SendEvent(DefaultEventKeys::ChangeSkinKey(), "gold");

  // The attribution stand-in reports the configured attribution and a device id.
  std::optional<std::string> adid;
  std::optional<std::string> network;
  // The id and the attribution are requested before the start delay is over, so the callbacks may
  // fire frames later. They write to locals by reference, which is why the test waits for both
  // within this scope.
  services->adjust().Start({});
  services->adjust().GetAdid([&](std::string id) { adid = id; });
  services->adjust().GetAttribution([&](const Tidekit::Platform::AdjustAttribution& a) { network = a.network; });

  // The services answer independently, so the condition needs both callbacks and both files;
  // waiting for one alone could let the checks below index an empty list.
  ASSERT_TRUE(StepUntilAnswered(
      host,
      [&] {
        return adid && network && !Events(services->facebook().path()).empty() &&
               !Events(services->engineAnalytics().path()).empty();
      },
      5));
  EXPECT_GE(host.clock().MonotonicSeconds(), 2.0);  // ready after the simulated delay
  EXPECT_EQ(network, std::optional<std::string>("adnet"));
  EXPECT_EQ(adid->size(), 32u);
  auto fb = Events(services->facebook().path());
  EXPECT_EQ(fb[0]["event"], "fb_mobile_rate");
  EXPECT_EQ(fb[0]["valueToSum"], 4.0);
  EXPECT_EQ(fb[0]["parameters"]["fb_max_rating_value"], 5);
  auto engineEvents = Events(services->engineAnalytics().path());
  EXPECT_EQ(engineEvents[0]["event"], "skin_change");
  EXPECT_EQ(engineEvents[0]["parameters"]["skin_id"], "gold");

  // The device id stays the same in the next run.
  Tidekit::Desktop::AdjustDesktopService again(host.dataDir(), host.clock(), {}, 0);
  // No frames are stepped from here on, so the answer has to arrive without the host's loop. The
  // promise carries it over, and the five-second limit turns a missing answer into a failure
  // instead of a hang.
  std::promise<std::string> second;
  again.Start({});
  again.GetAdid([&](std::string id) { second.set_value(id); });
  auto f = second.get_future();
  ASSERT_EQ(f.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(f.get(), *adid);
}

TEST(AnalyticsDesktopOptionsTest, SettingsAndCommandLine) {
  engine::TestHost host;
  host.engine().resources().SetOverride(
      "Settings/DesktopDevice",
      R"({"region": "CN", "remoteConfigUrl": "rc.json", "attribution": {"network": "net", "costAmount": 0.5}})");
  auto o = Tidekit::Desktop::LoadDesktopAnalyticsOptions(host.engine());
  EXPECT_EQ(o.region, "CN");
  EXPECT_EQ(o.remoteConfigUrl, "rc.json");
  EXPECT_EQ(o.attribution.network, "net");
  EXPECT_EQ(o.attribution.costAmount, std::optional(0.5));

  // A number for region and a null URL both read as empty strings, while the valid attribution
  // beside them is still taken. The count of 1 covers both loads so far, so the valid settings
  // logged nothing.
  host.engine().resources().SetOverride("Settings/DesktopDevice",
                                        R"({"region": 5, "remoteConfigUrl": null, "attribution": {"network": "n2"}})");
  auto bad = Tidekit::Desktop::LoadDesktopAnalyticsOptions(host.engine());
  EXPECT_EQ(bad.region, "");
  EXPECT_EQ(bad.remoteConfigUrl, "");
  EXPECT_EQ(bad.attribution.network, "n2");
  EXPECT_EQ(host.log().CountContaining("DesktopDevice settings"), 1);

  // The shipped settings read without complaint.
  host.engine().resources().ClearOverrides();
  // The message from the bad settings is still in the log and would spoil the count of 0 below.
  host.log().Clear();
  auto shipped = Tidekit::Desktop::LoadDesktopAnalyticsOptions(host.engine());
  EXPECT_EQ(shipped.attribution.network, "organic");
  EXPECT_EQ(host.log().CountContaining("DesktopDevice settings"), 0);

  // The option is accepted with its value as the next argument or joined by an equals sign. The
  // count passed along includes the program name.
  const char* args[] = {"velmora", "--headless", "--remote-config", "http://127.0.0.1:9/rc.json"};
  EXPECT_EQ(Tidekit::Desktop::RemoteConfigUrlFromArgs(4, args),
            std::optional<std::string>("http://127.0.0.1:9/rc.json"));
  const char* eq[] = {"velmora", "--remote-config=rc.json"};
  EXPECT_EQ(Tidekit::Desktop::RemoteConfigUrlFromArgs(2, eq), std::optional<std::string>("rc.json"));
  // With a count of 1 only the program name is in range, so the option sitting at index 1 of the
  // same array must be ignored.
  EXPECT_FALSE(Tidekit::Desktop::RemoteConfigUrlFromArgs(1, eq));
}

}  // namespace
