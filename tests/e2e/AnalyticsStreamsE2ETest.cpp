// The built velmora, run as a player's phone would start it, from a fresh
// data directory: what its analytics stand-ins wrote under analytics/.
// A development build sends to the analytics service only; a release build
// to the attribution, analytics, app-events and engine services as well.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/BuildFlavour.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The test binary and velmora are built in the same preset.
constexpr bool kDevelopmentBuild = engine::kBuiltFlavour == engine::BuildFlavour::Development;

/// A fresh directory for one test: the run's data directory and its output.
class AnalyticsStreamsE2E : public ::testing::Test {
 protected:
  AnalyticsStreamsE2E() {
    std::string pattern = (fs::temp_directory_path() / "velmora-e2e-XXXXXX").string();
    root_ = mkdtemp(pattern.data()) ? pattern : std::string();
    data_ = root_ + "/data";
  }
  ~AnalyticsStreamsE2E() override {
    if (!root_.empty()) fs::remove_all(root_);
  }

  /// Runs a program of the build with `args`, its output into a file;
  /// returns its exit code.
  int Run(const std::string& program, std::vector<std::string> args) {
    const std::string path = std::string(VELMORA_BINARY_DIR "/bin/") + program;
    args.insert(args.begin(), path);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string out = root_ + "/" + program + ".out";
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  [[nodiscard]] std::string Output(const std::string& program) const {
    std::ifstream in(root_ + "/" + program + ".out");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  /// The lines one stand-in wrote; empty when it wrote none.
  [[nodiscard]] std::vector<json> Lines(const std::string& stream) const {
    std::vector<json> lines;
    std::ifstream in(data_ + "/analytics/" + stream + ".jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
  [[nodiscard]] bool HasStream(const std::string& stream) const {
    return fs::exists(data_ + "/analytics/" + stream + ".jsonl");
  }
  static int CountEvents(const std::vector<json>& lines, const std::string& name) {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const json& l) { return l.value("event", "") == name; }));
  }
  /// The values the analytics service was given for a user property.
  static std::vector<std::string> UserProperty(const std::vector<json>& lines, const std::string& name) {
    std::vector<std::string> values;
    for (const json& l : lines)
      if (l.value("call", "") == "SetUserProperty" && l["parameters"].value("name", "") == name)
        values.push_back(l["parameters"].value("value", ""));
    return values;
  }
  /// The attribution service's token for an event name, as configured.
  static std::string AdjustToken(const std::string& eventName) {
    std::ifstream in(VELMORA_SOURCE_DIR "/assets/Settings/AdjustEventManager.json");
    const json settings = json::parse(in);
    for (const json& e : settings.at("adjustEvents"))
      if (e.value("Id", "") == eventName) return e.value("Token", "");
    return {};
  }
  /// The user record as the run left it.
  json UserRecord() {
    fs::remove(root_ + "/velmora-prefs.out");
    if (Run("velmora-prefs", {"--data-dir", data_, "get", "UserData"}) != 0) return {};
    return json::parse(Output("velmora-prefs"), nullptr, false);
  }

  std::string root_;
  std::string data_;
};

TEST_F(AnalyticsStreamsE2E, AColdStartADayAfterInstallSendsTheInstallFactsAndTheFirstDailyActivation) {
  ASSERT_FALSE(root_.empty());
  // Installed yesterday at the hour the headless clock starts; that run
  // ended before anything else was written.
  ASSERT_EQ(
      Run("velmora-prefs", {"--data-dir", data_, "set", "UserData", R"({"firstLongDateString":"20251231090000"})"}), 0)
      << Output("velmora-prefs");
  ASSERT_EQ(Run("velmora", {"--headless", "--data-dir", data_}), 0) << Output("velmora");

  const json record = UserRecord();
  ASSERT_TRUE(record.is_object()) << Output("velmora-prefs");
  const auto firebase = Lines("firebase");
  EXPECT_EQ(UserProperty(firebase, "first_install_version"),
            std::vector<std::string>{record.value("FirstInstallVersion", "?")});
  EXPECT_EQ(UserProperty(firebase, "first_install_time"),
            std::vector<std::string>{record.value("FirstInstallTime", "?")});
  EXPECT_EQ(CountEvents(firebase, "daily_activation_001"), 1);

  // Every other event stream the build has takes the milestone too (the
  // attribution service only takes events that have a token).
  const std::vector<std::string> others =
      kDevelopmentBuild ? std::vector<std::string>{} : std::vector<std::string>{"facebook", "engine"};
  for (const std::string& stream : others) EXPECT_EQ(CountEvents(Lines(stream), "daily_activation_001"), 1) << stream;
  EXPECT_EQ(HasStream("adjust"), !kDevelopmentBuild);
  EXPECT_EQ(HasStream("facebook"), !kDevelopmentBuild);
  EXPECT_EQ(HasStream("engine"), !kDevelopmentBuild);
}

TEST_F(AnalyticsStreamsE2E, ThreeAutoplayedStagesReachEveryServiceOfTheBuild) {
  ASSERT_FALSE(root_.empty());
  ASSERT_EQ(Run("velmora", {"--headless", "--autoplay", "3", "--data-dir", data_}), 0) << Output("velmora");

  const auto firebase = Lines("firebase");
  EXPECT_EQ(CountEvents(firebase, "stage_start"), 3);
  EXPECT_EQ(CountEvents(firebase, "stage_end"), 3);
  EXPECT_EQ(CountEvents(firebase, "stage_first_end"), 3);
  EXPECT_EQ(UserProperty(firebase, "first_install_version").size(), 1u);
  // Collection is switched on in a release build only, before any event.
  const auto collection = std::find_if(firebase.begin(), firebase.end(), [](const json& l) {
    return l.value("call", "") == "SetAnalyticsCollectionEnabled";
  });
  ASSERT_NE(collection, firebase.end());
  EXPECT_EQ((*collection)["parameters"].value("enabled", kDevelopmentBuild), !kDevelopmentBuild);
  for (const json& l : firebase)
    if (l.contains("event")) {
      EXPECT_EQ(l.at("collectionEnabled"), !kDevelopmentBuild) << l.dump();
    }

  if (kDevelopmentBuild) {
    EXPECT_FALSE(HasStream("adjust"));
    EXPECT_FALSE(HasStream("facebook"));
    return;
  }
  const auto facebook = Lines("facebook");
  EXPECT_EQ(CountEvents(facebook, "stage_start"), 3);
  EXPECT_EQ(CountEvents(facebook, "stage_end"), 3);
  EXPECT_EQ(CountEvents(facebook, "fb_mobile_level_achieved"), 3);  // stage_first_end in the service's words
  const std::string token = AdjustToken("stage_first_end");
  ASSERT_FALSE(token.empty());
  const auto adjust = Lines("adjust");
  EXPECT_EQ(CountEvents(adjust, token), 3);
  for (const json& l : adjust)
    if (l.value("event", "") == token) {
      EXPECT_TRUE(l["parameters"].contains("level_name")) << l.dump();
    }
}

}  // namespace
