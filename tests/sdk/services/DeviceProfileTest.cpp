/*
 * Checks how a device profile is put together from three sources and then applied to the engine.
 * Resolve starts from built-in defaults, then takes the environment, the JSON settings and the
 * command line, a later source winning field by field. The environment comes in through a
 * function, so the tests never depend on the variables of the machine they run on.
 */
#include "platform/headless/services/DeviceProfile.h"

#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "platform/headless/CommandLine.h"

namespace {

using platform::DeviceOptions;
using platform::DeviceProfile;

// The map is captured by copy, so the returned function outlives the argument. An unset name gives
// nullopt, which is not the same as a variable set to an empty text.
DeviceProfile::GetEnv Env(std::map<std::string, std::string> vars) {
  return [vars](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(DeviceProfileTest, EnvironmentThenSettingsThenCommandLine) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    const char* settings;
    std::vector<std::string> args;
    const char* region;
    const char* language;
    const char* zone;
  };
  // "fr_FR.UTF-8" splits into language "fr" and region "FR", a "C" locale leaves the defaults, and
  // the leading colon of TZ is dropped. In the last case the region goes from FR to DE to "us",
  // which is stored as "US", while the language stays "fr" because only the environment gives one.
  const std::vector<Case> cases = {
      {"defaults", {}, nullptr, {}, "US", "en", "UTC"},
      {"lang and tz", {{"LANG", "fr_FR.UTF-8"}, {"TZ", ":Europe/Paris"}}, nullptr, {}, "FR", "fr", "Europe/Paris"},
      {"C locale", {{"LANG", "C.UTF-8"}}, nullptr, {}, "US", "en", "UTC"},
      {"lc_all wins", {{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, nullptr, {}, "JP", "ja", "UTC"},
      {"file nulls keep env",
       {{"LANG", "fr_FR"}},
       R"({"region": null, "timeZone": "Asia/Tokyo"})",
       {},
       "FR",
       "fr",
       "Asia/Tokyo"},
      {"command line last",
       {{"LANG", "fr_FR"}},
       R"({"region": "DE"})",
       {"--device-region", "us", "--device-time-zone=America/Los_Angeles"},
       "US",
       "fr",
       "America/Los_Angeles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case: parsing fills this object through the command line, so values of an
    // earlier case would otherwise carry over.
    DeviceOptions options;
    platform::CommandLine cli("velmora", "test");
    platform::AddDeviceOptions(cli, options);
    std::vector<std::string> args;
    args.insert(args.end(), c.args.begin(), c.args.end());
    ASSERT_TRUE(cli.Parse(args).shouldRun());
    nlohmann::json settings = c.settings ? nlohmann::json::parse(c.settings) : nlohmann::json();
    // A null settings pointer means there is no settings file at all.
    DeviceProfile p = DeviceProfile::Resolve(c.settings ? &settings : nullptr, Env(c.env), options);
    EXPECT_EQ(p.region, c.region);
    EXPECT_EQ(p.language, c.language);
    EXPECT_EQ(p.timeZone, c.zone);
  }
}

TEST(DeviceProfileTest, ScreenNetworkAndOperatingSystem) {
  DeviceOptions options;
  platform::CommandLine cli("velmora", "test");
  platform::AddDeviceOptions(cli, options);
  ASSERT_TRUE(
      cli.Parse({"--device-network", "none", "--device-safe-area", "0,40,540,880", "--device-dpi", "440"}).shouldRun());
  // An unknown word and a safe area with three numbers instead of four are refused. The values
  // parsed before them stay in options, as the checks below rely on them.
  EXPECT_FALSE(cli.Parse({"--device-network", "sometimes"}).shouldRun());
  EXPECT_FALSE(cli.Parse({"--device-safe-area", "1,2,3"}).shouldRun());

  nlohmann::json settings = nlohmann::json::parse(R"({"apiLevel": 30, "dpi": "many", "network": "carrier"})");
  std::string problems;
  DeviceProfile p = DeviceProfile::Resolve(&settings, Env({}), options, &problems);
  // The mistyped dpi is reported but does not stop the rest from being read: apiLevel 30 still
  // gives Android 11, and the dpi comes from the command line's 440.
  EXPECT_EQ(problems, "dpi has the wrong type");
  EXPECT_EQ(p.OperatingSystem(), "Android OS 11 / API-30");
  EXPECT_EQ(p.network, engine::NetworkReachability::NotReachable);
  EXPECT_EQ(p.dpi, 440);

  engine::ScreenState screen;
  engine::Application app("/tmp", engine::BuildFlavour::Release);
  p.ApplyTo(screen, app);
  EXPECT_EQ(screen.safeArea, (engine::Rect{0, 40, 540, 880}));
  EXPECT_EQ(screen.dpi, 440);
  EXPECT_EQ(app.internetReachability, engine::NetworkReachability::NotReachable);
  EXPECT_EQ(DeviceProfile{}.OperatingSystem(), "Android OS 13 / API-33");
}

}  // namespace
