// The built release velmora in a window of its own X server, from a fresh
// data directory: the bot plays six stages with the release build's ads, and
// closes every full-screen ad with a tap on its close button once it
// appears, as a player does. The run meets the interstitial rule's minute
// after install and the bot's spacing of rewarded ads, so it sees both kinds:
// every ad that starts is closed, the run exits 0, and the saved ad record
// counts the impressions the log shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "tests/e2e/RunLogFile.h"
#include "tests/e2e/WindowRun.h"

namespace {

namespace fs = std::filesystem;

int CountInRunLog(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST(WindowAutoplayAdsE2E, SixStagesWithTheReleaseAdsMeetARewardedAdAndAnInterstitialAndCloseThem) {
  // A development build's velmora shows the dummy ads instead, and its
  // sanitizers slow the window's frames far below a phone's.
  if (VELMORA_DEVELOPMENT_BUILD) GTEST_SKIP() << "the release build's ads are in the release build only";
  const std::string bin = std::string(VELMORA_BINARY_DIR) + "/bin/";
  ASSERT_TRUE(fs::exists(bin + "velmora")) << "velmora is not built: " << bin + "velmora";
  ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0) << "xvfb-run is missing (package xvfb)";

  const fs::path dir = fs::temp_directory_path() / ("velmora-window-ads-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  const fs::path log = dir / "run.out";
  const std::string command = std::string(e2etest::kWindowRunPrefix) + "'" + bin + "velmora' --data-dir '" +
                              (dir / "data").string() + "' --autoplay 6 --bot-ads --seed 7 >'" + log.string() +
                              "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << e2etest::ReadWholeFile(log) << e2elog::RunLogText(dir / "data");
  // The run's log file has every log line, the analytics events among them.
  const std::string out = e2elog::RunLogText(dir / "data");
  for (int stage = 1; stage <= 6; ++stage)
    EXPECT_NE(out.find("stage " + std::to_string(stage) + " cleared"), std::string::npos) << "stage " << stage;

  // Shown and closed: every start has its end (a rewarded one watched to
  // the end, its reward earned).
  const int interstitials = CountInRunLog(out, "ad_interstitial_start, ad_key=");
  const int rewarded = CountInRunLog(out, "ad_reward_start, ad_key=");
  EXPECT_GE(interstitials, 1) << out;
  EXPECT_GE(rewarded, 1) << out;
  EXPECT_EQ(CountInRunLog(out, "ad_interstitial_end, ad_key="), interstitials);
  EXPECT_EQ(CountInRunLog(out, "ad_reward_end, ad_key="), rewarded);
  EXPECT_EQ(CountInRunLog(out, "ad_watch_all=True"), rewarded);
  EXPECT_EQ(CountInRunLog(out, "failtoplay"), 0);

  // The saved ad record agrees.
  const fs::path adData = dir / "AdData.json";
  ASSERT_EQ(std::system(("'" + bin + "velmora-prefs' --data-dir '" + (dir / "data").string() + "' get AdData >'" +
                         adData.string() + "'")
                            .c_str()),
            0);
  const nlohmann::json record = nlohmann::json::parse(e2etest::ReadWholeFile(adData), nullptr, false);
  ASSERT_FALSE(record.is_discarded()) << e2etest::ReadWholeFile(adData);
  EXPECT_EQ(record.value("TotalImpressionsOfInterstitials", -1), interstitials);
  EXPECT_EQ(record.value("TotalImpressionsOfRewardedVideos", -1), rewarded);
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
