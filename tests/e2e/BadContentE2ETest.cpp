// The velmora executable given a copy of its content with one fault (a
// stage-table number, a stage layout cut short, a localization line without
// its key): "--validate-content" names the file, line and column and exits
// with 1 before it plays anything; a game run refuses with the same line,
// exits with 1 and writes nothing into its data directory but its log. The content
// directory comes from --content-dir or from $VELMORA_CONTENT_DIR.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "e2e/ProcessRun.h"

namespace {

namespace fs = std::filesystem;

struct BrokenContent {
  const char* name;
  const char* file;  // in the content directory
  std::function<void(std::string&)> edit;
  const char* problem;  // the line that names the fault, after "<content dir>/"
  bool fromVariable;    // the directory is given by $VELMORA_CONTENT_DIR
};

TEST(BadContentE2E, ValidationAndTheGameNameTheSameFaultAtItsPlace) {
  const std::vector<BrokenContent> cases = {
      {"a stage-table row with a bad number", "text/velmora_multi.tsv",
       [](std::string& t) { t.replace(t.find("\n3\t3\t"), 5, "\n3\t3\t2,5\t"); },
       "text/velmora_multi.tsv:4:5: stage table \"velmora_multi\", row 3, column 2: \"2,5\" is not a decimal integer",
       false},
      {"a stage layout cut short", "stages/Stage01.json",
       [](std::string& t) {
         t = "{\n \"steps\": [\"Cotton\"],\n \"targets\": [\n  {\"kind\": \"Prokuso\", \"u\": 0.5";
       },
       "stages/Stage01.json:4:31: stage object \"stages/Stage01\": is not a JSON object (syntax error while parsing "
       "object - unexpected end of input; expected '}')",
       false},
      {"a localization line without its key", "text/TideCommon_Localization.tsv",
       [](std::string& t) { t += "\tHello\tこんにちは\n"; },
       "text/TideCommon_Localization.tsv:19:1: localization table \"TideCommon_Localization\", line 19: a line with "
       "text has no key",
       true},
  };
  const fs::path work = e2eproc::MakeTempDir("velmora-bad-content");
  std::vector<e2eproc::Command> runs;
  for (size_t i = 0; i < cases.size(); ++i) {
    const BrokenContent& c = cases[i];
    const fs::path content = work / ("content" + std::to_string(i));
    fs::copy(VELMORA_SOURCE_DIR "/assets", content, fs::copy_options::recursive);
    std::string text = e2eproc::ReadAll(content / c.file);
    c.edit(text);
    std::ofstream(content / c.file, std::ios::binary | std::ios::trunc) << text;
    std::vector<std::string> where = {"--content-dir", content.string()};
    std::vector<std::string> env;
    if (c.fromVariable) {
      where.clear();
      env.push_back("VELMORA_CONTENT_DIR=" + content.string());
    }
    std::vector<std::string> validate = {e2eproc::VelmoraBinary(), "--validate-content", "--data-dir",
                                         (work / ("checked" + std::to_string(i))).string()};
    std::vector<std::string> play = {e2eproc::VelmoraBinary(),
                                     "--headless",
                                     "--autoplay",
                                     "1",
                                     "--data-dir",
                                     (work / ("data" + std::to_string(i))).string()};
    validate.insert(validate.end(), where.begin(), where.end());
    play.insert(play.end(), where.begin(), where.end());
    runs.push_back({validate, env, (work / ("validate" + std::to_string(i))).string()});
    runs.push_back({play, env, (work / ("play" + std::to_string(i))).string()});
  }
  const auto outcomes = e2eproc::RunSideBySide(runs, 300);

  for (size_t i = 0; i < cases.size(); ++i) {
    const BrokenContent& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string problem = (work / ("content" + std::to_string(i)) / c.problem).string();
    const e2eproc::Outcome& validate = outcomes[2 * i];
    const e2eproc::Outcome& play = outcomes[2 * i + 1];
    EXPECT_TRUE(validate.exited && validate.exitCode == 1) << validate.Describe();
    EXPECT_NE(validate.out.find("\n" + problem + "\n"), std::string::npos) << validate.Describe();
    EXPECT_NE(validate.out.find("validated: the content has faults; no stage object was played"), std::string::npos)
        << validate.Describe();
    EXPECT_TRUE(play.exited && play.exitCode == 1) << play.Describe();
    EXPECT_NE(play.err.find("\n" + problem + "\n"), std::string::npos) << play.Describe();
    EXPECT_TRUE(e2eproc::StageLines(play.out).empty()) << play.Describe();
    const fs::path data = work / ("data" + std::to_string(i));
    std::error_code none;
    for (const auto& e : fs::directory_iterator(data, none))
      EXPECT_EQ(e.path().filename(), "logs") << "the refused run wrote " << e.path();
  }
  std::error_code ec;
  fs::remove_all(work, ec);
}

}  // namespace
