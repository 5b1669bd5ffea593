// The built velmora, headless, with the autoplay bot taking rewarded
// offers over the local ad network: the ads it watches to their end pay
// (the roulette's multiplier, the skin), the one it leaves early pays
// nothing, the saved ad record and coins agree with what the run printed,
// and the network never holds two banners of one unit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/RunLogFile.h"
#include "engine/app/BuildFlavour.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

/// One rewarded request of the game and how it ended, in the run's order.
struct RewardedShow {
  std::string key;       ///< "SpinRoulette", "GetSkin", "SkipLevel", ...
  bool watchedToTheEnd;  ///< the bot's choice, as it printed it
  std::string outcome;   ///< "success" or "failuer"
  bool watchAll;         ///< the ad_reward_end event's ad_watch_all
  int stage;             ///< the run's stage it came in (1 for the first)
};

class RewardedAdsE2E : public ::testing::Test {
 protected:
  RewardedAdsE2E() {
    std::string pattern = (fs::temp_directory_path() / "velmora-ads-e2e-XXXXXX").string();
    root_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~RewardedAdsE2E() override {
    if (!root_.empty() && !HasFailure()) fs::remove_all(root_);
  }

  /// Runs a program of the build, stdout and stderr into `out` in order.
  int Spawn(const std::string& program, std::vector<std::string> args, const std::string& out) {
    const std::string path = std::string(VELMORA_BINARY_DIR "/bin/") + program;
    args.insert(args.begin(), path);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  static std::string Whole(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  /// Plays `stages` headless from a fresh data directory `name`; returns
  /// the lines of its log file, which tells the run's stages in order with
  /// the log lines around them.
  std::vector<std::string> Play(const std::string& name, std::vector<std::string> extra) {
    const std::string data = root_ + "/" + name;
    const std::string out = root_ + "/" + name + ".out";
    std::vector<std::string> args{"--headless", "--autoplay", "6", "--data-dir", data};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(Spawn("velmora", args, out), 0) << Whole(out);
    return e2elog::RunLogLines(data);
  }
  std::string Prefs(const std::string& name, const std::string& key) {
    const std::string out = root_ + "/" + name + ".prefs";
    EXPECT_EQ(Spawn("velmora-prefs", {"--data-dir", root_ + "/" + name, "get", key}, out), 0) << Whole(out);
    std::string text = Whole(out);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }

  /// The coins of each stage line ("stage 3 cleared: ... coins +40, ...").
  static std::vector<int> StageCoins(const std::vector<std::string>& lines) {
    static const std::regex stageLine(R"(^stage (\d+) (cleared|skipped): .*coins \+(\d+),)");
    std::vector<int> coins;
    for (const auto& l : lines)
      if (std::smatch m; std::regex_search(l, m, stageLine)) coins.push_back(std::stoi(m[3]));
    return coins;
  }
  static std::vector<RewardedShow> Shows(const std::vector<std::string>& lines) {
    static const std::regex request(R"(^ShowRewardVideo\.(\w+)$)");
    static const std::regex choice(R"(^autoplay: rewarded ad \d+ (watched to its end|left early))");
    static const std::regex end(R"(AnalyticsEvent:ad_reward_end, ad_key=(\w+), ad_watch_all=(True|False))");
    static const std::regex stageLine(R"(^stage \d+ (cleared|skipped): )");
    std::vector<RewardedShow> shows;
    int stage = 1;
    for (const auto& l : lines) {
      std::smatch m;
      if (std::regex_search(l, m, stageLine)) {
        ++stage;
      } else if (std::regex_search(l, m, request) && m[1] != "success" && m[1] != "failuer") {
        shows.push_back({m[1], false, "", false, stage});
      } else if (!shows.empty() && std::regex_search(l, m, choice)) {
        shows.back().watchedToTheEnd = m[1] == "watched to its end";
      } else if (!shows.empty() && (l == "ShowRewardVideo.success" || l == "ShowRewardVideo.failuer")) {
        shows.back().outcome = l.substr(std::string("ShowRewardVideo.").size());
      } else if (!shows.empty() && std::regex_search(l, m, end)) {
        shows.back().watchAll = m[2] == "True";
      }
    }
    return shows;
  }

  std::string root_;
};

TEST_F(RewardedAdsE2E, AdsWatchedToTheEndPayAndTheOneLeftEarlyDoesNot) {
  if (engine::kBuiltFlavour == engine::BuildFlavour::Development)
    GTEST_SKIP() << "a development build shows the dummy ads; the local ad network serves the release build";
  ASSERT_FALSE(root_.empty());
  // The same seed without ads gives each stage's own coins.
  const std::vector<int> plain = StageCoins(Play("plain", {"--seed", "3"}));
  const auto lines = Play("ads", {"--bot-ads", "--bot-ad-gap", "20", "--seed", "3"});
  const std::vector<int> coins = StageCoins(lines);
  ASSERT_EQ(plain.size(), 6u);
  ASSERT_EQ(coins.size(), 6u);

  const std::vector<RewardedShow> shows = Shows(lines);
  int paid = 0, leftEarly = 0, rouletteStagesPaid = 0, skinsPaid = 0;
  for (const RewardedShow& s : shows) {
    SCOPED_TRACE(s.key + " in stage " + std::to_string(s.stage));
    ASSERT_LE(s.stage, 6);
    if (s.watchedToTheEnd) {
      // Watched to its end: the reward is granted before the close, so the
      // game's request succeeds.
      EXPECT_EQ(s.outcome, "success");
      EXPECT_TRUE(s.watchAll);
      ++paid;
      if (s.key == "SpinRoulette") {
        // The wheel's multiplier (2 at least) was paid on the stage's coins.
        EXPECT_GE(coins[s.stage - 1], plain[s.stage - 1] * 3 / 2);
        ++rouletteStagesPaid;
      }
      if (s.key == "GetSkin") ++skinsPaid;
    } else {
      EXPECT_EQ(s.outcome, "failuer");
      EXPECT_FALSE(s.watchAll);
      if (s.key == "SpinRoulette") {
        EXPECT_LT(coins[s.stage - 1], plain[s.stage - 1] * 3 / 2);  // no multiplier
      }
      ++leftEarly;
    }
  }
  EXPECT_GE(rouletteStagesPaid, 1);
  EXPECT_GE(skinsPaid, 1);
  EXPECT_GE(leftEarly, 1);

  // The saved record books every rewarded impression (paid or left), the
  // coins add up to the stage lines, and a paid skin is owned.
  const nlohmann::json adData = nlohmann::json::parse(Prefs("ads", "AdData"), nullptr, false);
  ASSERT_TRUE(adData.is_object());
  EXPECT_EQ(adData.value("TotalImpressionsOfRewardedVideos", -1), static_cast<int>(shows.size()));
  EXPECT_NEAR(adData.value("TotalRevenueOfRewardedVideos", -1.0), 0.02 * static_cast<double>(shows.size()), 1e-9);
  int total = 0;
  for (int c : coins) total += c;
  EXPECT_EQ(Prefs("ads", "CoinNum"), std::to_string(total));
  EXPECT_NE(Prefs("ads", "GetSkinIndex"), "");

  // One banner per unit on the network, whatever the scene loads asked.
  static const std::regex bannerLine(R"(^LocalAdNetwork\.CreateBanner: \S+ banners of the unit: (\d+))");
  int created = 0;
  for (const auto& l : lines)
    if (std::smatch m; std::regex_search(l, m, bannerLine)) {
      ++created;
      EXPECT_EQ(m[1], "1") << l;
    }
  EXPECT_GE(created, 1);
  EXPECT_EQ(adData.value("TotalImpressionsOfBanners", -1), created);
}

TEST_F(RewardedAdsE2E, TheDefaultBotWatchesItsFirstRewardedAdToTheEnd) {
  if (engine::kBuiltFlavour == engine::BuildFlavour::Development)
    GTEST_SKIP() << "a development build shows the dummy ads; the local ad network serves the release build";
  ASSERT_FALSE(root_.empty());
  const auto lines = Play("default", {"--bot-ads"});
  const std::vector<RewardedShow> shows = Shows(lines);
  ASSERT_GE(shows.size(), 1u);
  int watchedAll = 0;
  for (const RewardedShow& s : shows) {
    if (s.watchAll) ++watchedAll;
    if (s.watchedToTheEnd) {
      EXPECT_EQ(s.outcome, "success") << s.key;
    }
  }
  EXPECT_GE(watchedAll, 1);
}

}  // namespace
