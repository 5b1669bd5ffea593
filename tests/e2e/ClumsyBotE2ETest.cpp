// A clumsy player, as the velmora executable plays it headless through the
// shipped scene: in a stage where a wart sits in the ear while another
// tool's step is played, the bot drags that tool over the wart until the
// patient's patience runs out. The stage fails, the retry screen comes, and
// its button brings the same stage back with nothing paid and the saved
// stage number kept.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/autoplay/ContentReport.h"
#include "game/core/MyStageManager.h"
#include "game/core/StageObjectLoader.h"
#include "game/core/TSVReaderUtils.h"
#include "velmora/HeadlessRun.h"

namespace {

namespace fs = std::filesystem;

struct CommandResult {
  int exitCode = -1;
  std::string out;
};

// The paths are ours (no quote in them); the run's log goes to stderr.
CommandResult RunCommand(const std::string& command) {
  CommandResult r;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

struct WartGroup {
  int firstStage = 0;  ///< stage number of the group's first ear
  std::string firstObject;
  std::string wartObject;
};

// The first clear screen of the shipped multi-stage table whose ears hold a
// stage in which a wrong tool can touch a wart.
std::optional<WartGroup> FirstWartGroupOfTheShippedTable() {
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.assetsDir = velmora_app::ShippedContentDir();  // the shipped content, as velmora reads it
  engine::Engine engine(config);
  const Velmora::Autoplay::ReportTable table{"velmora_multi", true, Velmora::TSVReaderUtils::Load("velmora_multi")};
  std::optional<WartGroup> found;
  auto object = [&](int row) {
    return Velmora::MyStageManager::StageObjectName(table.rows[row][Velmora::MyStageManager::ColumnId]);
  };
  for (const auto& clear : Velmora::Autoplay::FirstPassClears(table)) {
    for (int row : clear.rows)
      if (Velmora::Autoplay::WrongToolCanTouchWart(Velmora::StageObjectLoader::Load(object(row)))) {
        found = WartGroup{clear.firstStage, object(clear.rows.front()), object(row)};
        break;
      }
    if (found) break;
  }
  engine.Shutdown();
  return found;
}

class ClumsyBotE2E : public ::testing::Test {
 protected:
  ClumsyBotE2E() {
    engine::Log::UseConsole(false);
    data_ = (fs::temp_directory_path() / "velmora-clumsy-XXXXXX").string();
    if (mkdtemp(data_.data()) == nullptr) data_.clear();
  }
  ~ClumsyBotE2E() override {
    std::error_code ignored;
    if (!data_.empty()) fs::remove_all(data_, ignored);
    engine::Log::UseConsole(true);
  }

  CommandResult Prefs(const std::string& args) {
    return RunCommand("'" + std::string(VELMORA_BINARY_DIR) + "/bin/velmora-prefs' --data-dir '" + data_ + "' " + args);
  }
  std::string Get(const std::string& key) {
    CommandResult r = Prefs("get " + key);
    while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r')) r.out.pop_back();
    return r.exitCode == 0 ? r.out : "(no " + key + ")";
  }

  std::string data_;
};

TEST_F(ClumsyBotE2E, AWrongToolOnAWartFailsTheStageAndTheRetryBringsItBackUnpaid) {
  ASSERT_FALSE(data_.empty());
  const std::optional<WartGroup> group = FirstWartGroupOfTheShippedTable();
  // The shipped table is the product: a change that leaves no such stage
  // must come with a new place to show this, not a silently skipped test.
  ASSERT_TRUE(group) << "no stage of velmora_multi's first pass lets a wrong tool touch a wart";

  // The saved progress of a player who has reached that group: its stage
  // number, some coins, and the group's VIP customer already refused.
  const int saved = group->firstStage - 1;
  ASSERT_EQ(Prefs("set StageNum " + std::to_string(saved)).exitCode, 0);
  ASSERT_EQ(Prefs("set CoinNum 250").exitCode, 0);
  ASSERT_EQ(Prefs("set VIPKeyPrefix_" + std::to_string(group->firstStage) + " 2").exitCode, 0);

  const CommandResult run = RunCommand("'" + std::string(VELMORA_BINARY_DIR) +
                                       "/bin/velmora' --headless --autoplay 1 "
                                       "--bot-clumsy --seed 7 --data-dir '" +
                                       data_ + "'");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  std::vector<std::string> stages;
  std::istringstream lines(run.out);
  for (std::string l; std::getline(lines, l);)
    if (l.rfind("stage ", 0) == 0) stages.push_back(l);
  ASSERT_EQ(stages.size(), 1u) << run.out;
  // The fail sequence ended on the retry screen, whose button loaded the
  // group's first ear again; nothing was paid in between.
  EXPECT_EQ(
      stages[0].rfind("stage 1 failed and retried: level " + std::to_string(group->firstStage) + " (" +
                          group->firstObject + "), the retry button loaded " + group->firstObject + ", coins +0, ",
                      0),
      0u)
      << stages[0] << " (the wart is in " << group->wartObject << ")";

  EXPECT_EQ(Get("StageNum"), std::to_string(saved));
  EXPECT_EQ(Get("CoinNum"), "250");
  // The stage records saw the fail and no clear.
  const std::string records = Get("StageScoreData");
  EXPECT_NE(records.find("\"FailuresOfStage\":1"), std::string::npos) << records;
  EXPECT_EQ(records.find("\"LastClearedStage\":" + std::to_string(saved)), std::string::npos) << records;
}

}  // namespace
