// The content report as "velmora --validate-content" prints it, on the
// shipped tables and layouts, each stage object's engine set up as a
// headless run of velmora.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/MyStageManager.h"
#include "game/core/TSVReaderUtils.h"
#include "velmora/Autoplay.h"
#include "velmora/HeadlessRun.h"

namespace {

// The report as --validate-content prints it, on the shipped tables and
// layouts with one stage object played: both tables are reported with the
// clear screen's sixteen skins, after the check's own last line, and the
// exit code says whether the report found an error.
class ContentReportE2E : public ::testing::Test {
 protected:
  ContentReportE2E() { engine::Log::UseConsole(false); }
  ~ContentReportE2E() override { engine::Log::UseConsole(true); }
};

TEST_F(ContentReportE2E, TheReportOfTheShippedTablesFollowsTheCheckAndCoversBothTables) {
  // The stage object of the multi-stage table's first row, the first stage a player meets.
  std::string first;
  {
    engine::ManualClock clock;
    engine::EngineConfig config;
    config.clock = &clock;
    config.assetsDir = velmora_app::ShippedContentDir();  // the shipped content, as velmora reads it
    engine::Engine engine(config);
    first = Velmora::MyStageManager::StageObjectName(
        Velmora::TSVReaderUtils::Load("velmora_multi").at(1).at(Velmora::MyStageManager::ColumnId));
    engine.Shutdown();
  }
  std::vector<std::string> lines;
  const int code =
      velmora_app::ValidateAndReportContent([&](const std::string& l) { lines.push_back(l); }, 0x5eed, {first});
  auto at = [&](const std::string& start) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(start, 0) == 0) return static_cast<int>(i);
    return -1;
  };
  const int validated = at("validated: 1 of 1 stage objects clearable");
  const int multi = at("content report: velmora_multi (multi-stage mode, ");
  const int single = at("content report: velmora (single-stage mode, ");
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  ASSERT_GE(validated, 0) << all;
  EXPECT_GT(multi, validated);
  EXPECT_GT(single, multi);
  int skinLines = 0, errors = 0, bands = 0;
  for (const std::string& l : lines) {
    skinLines += l.find("skins offered:") != std::string::npos && l.find(" of 16") != std::string::npos;
    errors += l.rfind("  error: ", 0) == 0;
    bands += l.rfind("  1-10 ", 0) == 0;
  }
  EXPECT_EQ(skinLines, 2);
  EXPECT_GE(bands, 1);  // its play time reaches the bands
  EXPECT_EQ(lines.back().rfind("content report: " + std::to_string(errors) + " error", 0), 0u) << lines.back();
  EXPECT_EQ(code, errors > 0 ? 1 : 0);
}

}  // namespace
