// Whole stages played through the touch input by the autoplay bot, on runs
// set up as velmora sets up its own (its services, scenes and start-up) from
// a fresh data directory: the saved stage number and coins agree with what
// was played, and every shipped stage object can be cleared.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/VelmoraRunFixture.h"
#include "engine/app/BuildFlavour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/autoplay/AutoplayRun.h"
#include "game/core/MyStageManager.h"
#include "game/core/TSVReaderUtils.h"
#include "sdk/storage/EncryptedPrefs.h"
#include "velmora/Autoplay.h"

namespace {

class AutoplayE2E : public ::testing::Test {
 protected:
  AutoplayE2E() { engine::Log::UseConsole(false); }
  ~AutoplayE2E() override { engine::Log::UseConsole(true); }
};

TEST_F(AutoplayE2E, TheFirstTenStagesOfTheMultiStageTableAreClearedAndSaved) {
  e2e::VelmoraRun run(7);
  engine::Engine& engine = run.engine();

  Velmora::Autoplay::BotOptions options;
  options.stages = 10;
  std::vector<std::string> lines;
  const int code = Velmora::Autoplay::PlayStages(engine, options, [&](const std::string& l) { lines.push_back(l); });
  EXPECT_EQ(code, 0);
  ASSERT_EQ(lines.size(), 10u);
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].rfind("stage " + std::to_string(i + 1) + " cleared: level ", 0), 0u) << lines[i];

  // The saved progress is what was played: every coin reported, and the
  // stage number just past the last group played.
  int coins = 0, lastLevel = 0;
  for (const std::string& l : lines) {
    int n = 0, level = 0, tools = 0, c = 0;
    ASSERT_EQ(std::sscanf(l.c_str(), "stage %d cleared: level %d, tools %d, coins +%d", &n, &level, &tools, &c), 4)
        << l;
    EXPECT_GT(level, lastLevel);
    EXPECT_GE(tools, 1);
    coins += c;
    lastLevel = level;
  }
  using Tidekit::IOUtility::EncryptedPrefs;
  EXPECT_EQ(EncryptedPrefs::LoadEncryptedInt("CoinNum", 0), coins);
  const auto table = Velmora::TSVReaderUtils::Load("velmora_multi");
  const std::string group = table[lastLevel][Velmora::MyStageManager::ColumnMultiStageLevel];
  int rows = 0;  // the last group's rows, from its first
  while (lastLevel + rows < static_cast<int>(table.size()) &&
         table[lastLevel + rows][Velmora::MyStageManager::ColumnMultiStageLevel] == group)
    ++rows;
  EXPECT_EQ(EncryptedPrefs::LoadEncryptedInt("StageNum", 0), lastLevel - 1 + rows);
}

TEST_F(AutoplayE2E, AStageNotClearedInTimeFailsTheRunNamingWhatWasLeft) {
  e2e::VelmoraRun run(0x5eed);
  engine::Engine& engine = run.engine();
  Velmora::Autoplay::BotOptions options;
  options.stages = 3;
  options.stageTimeoutSeconds = 1.5;  // before the patient is even seated
  std::vector<std::string> lines;
  EXPECT_EQ(Velmora::Autoplay::PlayStages(engine, options, [&](const std::string& l) { lines.push_back(l); }), 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("stage 1 not cleared in 1.5 s: level 1 (Stage01), left: Cotton step: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(" prokuso"), std::string::npos) << lines[0];
}

// The executable itself, as a player's machine runs it: options parsed by
// its main, then the same run as above.
TEST_F(AutoplayE2E, TheVelmoraExecutableClearsThreeStagesHeadless) {
  const std::string velmora = VELMORA_BINARY_DIR "/bin/velmora";
  ASSERT_TRUE(std::filesystem::exists(velmora)) << velmora;
  std::string data = (std::filesystem::temp_directory_path() / "velmora-e2e-XXXXXX").string();
  ASSERT_NE(mkdtemp(data.data()), nullptr);
  // The paths are ours (no quote in them); the run's log goes to stderr.
  const std::string command =
      "'" + velmora + "' --headless --autoplay 3 --seed 7 --data-dir '" + data + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  std::vector<std::string> stages;
  std::istringstream lines(out);
  for (std::string l; std::getline(lines, l);)
    if (l.rfind("stage ", 0) == 0) stages.push_back(l);
  ASSERT_EQ(stages.size(), 3u) << out;
  for (size_t i = 0; i < stages.size(); ++i)
    EXPECT_EQ(stages[i].rfind("stage " + std::to_string(i + 1) + " cleared: level ", 0), 0u) << stages[i];
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "ObjectStorage" / "PlayerPrefsKVS"));
  // Standard output opens with where the run keeps its data and log, and
  // closes with what it did; the log lines went to the log file.
  const std::string logFile = data + "/logs/velmora.log";
  EXPECT_EQ(out.rfind("velmora ", 0), 0u) << out;
  EXPECT_NE(out.find(": data in " + data + ", log in " + logFile + ", seed 7\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\ndone: 3 of 3 stages cleared, "), std::string::npos) << out;
  EXPECT_EQ(out.find("GameMaster Start!"), std::string::npos) << out;
  std::ifstream log(logFile);
  std::stringstream logText;
  logText << log.rdbuf();
  EXPECT_NE(logText.str().find(" I GameMaster Start!\n"), std::string::npos);
  // The file tells the run too, its own lines among the log lines.
  EXPECT_NE(logText.str().find(" I stage 3 cleared: "), std::string::npos) << logText.str();
  EXPECT_NE(logText.str().find(" I done: 3 of 3 stages cleared, "), std::string::npos) << logText.str();
  std::filesystem::remove_all(data);
}

}  // namespace

namespace {

// Every shipped stage object is played once from a fresh data directory;
// the check runs in four shards so that they can run side by side.
class ContentValidationE2E : public ::testing::TestWithParam<int> {
 protected:
  ContentValidationE2E() { engine::Log::UseConsole(false); }
  ~ContentValidationE2E() override { engine::Log::UseConsole(true); }
};

TEST_P(ContentValidationE2E, EveryShippedStageObjectIsClearable) {
  constexpr int kShards = 4;
  const std::vector<std::string> all = velmora_app::StageObjectsToValidate();
  ASSERT_GT(all.size(), 70u);
  std::vector<std::string> mine;
  // The release build plays every stage object. The sanitizer build, four
  // to six times slower, plays every fourth of each shard's: its memory and
  // undefined-behaviour checks see every kind of stage, and the shipped
  // content is proven clearable by the release run.
  const size_t step = engine::kBuiltFlavour == engine::BuildFlavour::Development ? kShards * 4 : kShards;
  for (size_t i = static_cast<size_t>(GetParam()); i < all.size(); i += step) mine.push_back(all[i]);
  std::vector<Velmora::Autoplay::ValidationResult> results;
  std::string last;
  const int code = velmora_app::ValidateContent([&](const std::string& l) { last = l; }, 0x5eed, mine, &results);
  for (const auto& r : results) EXPECT_TRUE(r.clearable) << r.stageObject << ": " << r.detail;
  EXPECT_EQ(code, 0);
  EXPECT_EQ(last, "validated: " + std::to_string(mine.size()) + " of " + std::to_string(mine.size()) +
                      " stage objects clearable");
}

INSTANTIATE_TEST_SUITE_P(Shards, ContentValidationE2E, ::testing::Range(0, 4));

}  // namespace
