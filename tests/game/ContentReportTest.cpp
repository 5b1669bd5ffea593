// The content report's figures, on small tables and layouts: which clear
// screens offer a skin or the coin bonus in the first pass (looped rows
// included), which fills are never shown, in which stages a wrong tool can
// touch a wart, the tools' first stages and tutorials, and the bot's play
// time by ten-stage band.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "game/autoplay/ContentReport.h"
#include "game/core/MyStageManager.h"

namespace {

using Velmora::StageDescription;
using Velmora::StageTargetDescription;
using Velmora::StageType;
using Velmora::Autoplay::BuildTableReport;
using Velmora::Autoplay::HandOutOrder;
using Velmora::Autoplay::ReportTable;
using Velmora::Autoplay::TableReport;

struct FixtureRow {
  int id;
  int toolGauge;
  int skinGauge;
  int group;
};

// A table in the shipped format: the id, the tool gauge, the skin gauge and
// the group level are what the report reads.
ReportTable MakeTable(const std::string& name, bool multi, const std::vector<FixtureRow>& rows) {
  std::string text =
      "No\tStageID\tToolGauge\tTool\tSkinGauge\tNote\tGroup\tToo"
      "lSkinGauge\tVIP\n";
  for (size_t i = 0; i < rows.size(); ++i)
    text += std::to_string(i + 1) + "\t" + std::to_string(rows[i].id) + "\t" + std::to_string(rows[i].toolGauge) +
            "\tx\t" + std::to_string(rows[i].skinGauge) + "\t\t" + std::to_string(rows[i].group) + "\t0\t-1\n";
  text.pop_back();  // no empty last row
  return ReportTable{name, multi, Velmora::TSVReaderUtils::Parse(text)};
}

StageDescription Layout(const std::string& name, std::vector<StageType> steps, std::vector<std::string> kinds,
                        bool tutorial = false) {
  StageDescription d;
  d.name = name;
  d.steps = std::move(steps);
  d.tutorial = tutorial;
  for (std::string& k : kinds) d.targets.push_back(StageTargetDescription{std::move(k)});
  return d;
}

// Stage01..StageNN, each a one-step swab stage.
std::map<std::string, StageDescription> SwabLayouts(int count) {
  std::map<std::string, StageDescription> layouts;
  for (int i = 1; i <= count; ++i) {
    const std::string name = (i < 10 ? "Stage0" : "Stage") + std::to_string(i);
    layouts[name] = Layout(name, {StageType::Cotton}, {"Prokuso"});
  }
  return layouts;
}

const HandOutOrder kTwoSkins = {{StageType::Cotton, 3}, {StageType::Cutter, 3}};

bool HasErrorWith(const TableReport& r, const std::vector<std::string>& parts) {
  for (const std::string& e : r.errors) {
    bool all = true;
    for (const std::string& p : parts) all = all && e.find(p) != std::string::npos;
    if (all) return true;
  }
  return false;
}

std::string Errors(const TableReport& r) {
  std::string out;
  for (const std::string& e : r.errors) out += e + "\n";
  return out;
}

// ---- Skin gauge fills and skins offered ----

struct SkinCase {
  const char* what;
  bool multi;
  std::vector<FixtureRow> rows;
  std::vector<int> skinStages;
  std::vector<std::string> error;  ///< parts of the expected error; empty: none about skins
};

class SkinGaugeCases : public ::testing::TestWithParam<SkinCase> {};

TEST_P(SkinGaugeCases, OfferedSkinsAndUnshownFills) {
  const SkinCase& c = GetParam();
  const TableReport r = BuildTableReport(MakeTable("fixture", c.multi, c.rows), SwabLayouts(9), kTwoSkins, {},
                                         static_cast<int>(c.rows.size()));
  EXPECT_EQ(r.skinStages, c.skinStages);
  if (c.error.empty())
    EXPECT_TRUE(r.errors.empty()) << Errors(r);
  else
    EXPECT_TRUE(HasErrorWith(r, c.error)) << Errors(r);
}

INSTANTIATE_TEST_SUITE_P(
    ContentReport, SkinGaugeCases,
    ::testing::Values(
        SkinCase{"both skins offered", false, {{1, 0, 50, 1}, {2, 0, 100, 2}, {3, 0, 100, 3}}, {2, 3}, {}},
        SkinCase{"a skin never offered",
                 false,
                 {{1, 0, 50, 1}, {2, 0, 100, 2}, {3, 0, 40, 3}},
                 {2},
                 {"fixture: skin 2 of 2", "(Cutter skin 3)", "never offered", "the last at row 2"}},
        SkinCase{"no fill at all", false, {{1, 0, 50, 1}, {2, 0, 60, 2}}, {}, {"skin 1 of 2", "no row's skin gauge"}},
        // Rows 1-2 are one group: row 1's 100 is never on a clear screen,
        // though single-stage mode would show it.
        SkinCase{"a 100 fill on a non-last group row",
                 true,
                 {{1, 0, 100, 1}, {2, 0, 50, 1}, {3, 0, 100, 2}, {4, 0, 100, 3}},
                 {3, 4},
                 {"fixture row 1", "skin gauge reaches 100 on ear 1", "rows 1-2", "never shown"}},
        SkinCase{"the same table in single-stage mode",
                 false,
                 {{1, 0, 100, 1}, {2, 0, 50, 1}, {3, 0, 100, 2}, {4, 0, 100, 3}},
                 {1, 3},
                 {}},
        SkinCase{"a 100 fill on a group's last row", true, {{1, 0, 50, 1}, {2, 0, 100, 1}, {3, 0, 100, 2}}, {2, 3}, {}},
        SkinCase{"a gauge above 100",
                 false,
                 {{1, 0, 100, 1}, {2, 0, 120, 2}, {3, 0, 100, 3}},
                 {1, 3},
                 {"fixture row 2", "skin gauge 120 is not a percentage"}}),
    [](const auto& test) {
      std::string n = test.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(ContentReport, AToolGaugeFillBeforeTheLastEarOfAGroupIsNeverShown) {
  const TableReport r =
      BuildTableReport(MakeTable("velmora_multi", true, {{1, 100, 100, 1}, {2, 50, 100, 1}, {3, 60, 100, 2}}),
                       SwabLayouts(3), kTwoSkins, {}, 3);
  EXPECT_TRUE(HasErrorWith(r, {"velmora_multi row 1", "tool gauge reaches 100"})) << Errors(r);
  EXPECT_FALSE(HasErrorWith(r, {"velmora_multi row 2:"})) << Errors(r);
}

// ---- The first pass: looped rows and coin reveals ----

TEST(ContentReport, LoopedRowsOfTheFirstPassCountTheirRevealsAgain) {
  // 20 rows; stage numbers 21-30 play rows 16-20 twice more. Row 18 fills
  // the skin gauge, row 20 the tool gauge: only stage 20 (saved number 19)
  // has the coin bonus to reveal.
  std::vector<FixtureRow> rows;
  for (int i = 1; i <= 20; ++i) rows.push_back({(i - 1) % 9 + 1, i == 20 ? 100 : i * 4, i == 18 ? 100 : 10, i});
  const HandOutOrder many(8, {StageType::Laser, 1});
  const TableReport r = BuildTableReport(MakeTable("loop", false, rows), SwabLayouts(9), many, {}, 30);
  EXPECT_EQ(r.stages, 30);
  EXPECT_EQ(r.clears, 30);
  EXPECT_EQ(r.skinStages, (std::vector<int>{18, 23, 28}));
  EXPECT_EQ(r.coinStages, (std::vector<int>{20}));
  EXPECT_EQ(r.emptyToolStages, (std::vector<int>{25, 30}));
  EXPECT_TRUE(HasErrorWith(r, {"loop: the tool gauge fills at stages 25, 30", "nothing to reveal"})) << Errors(r);
}

TEST(ContentReport, AGroupIsOneClearScreenAtItsLastEarsStageNumber) {
  // Groups of rows 1-2, 3-4 ... : the tool gauge fills on row 20, the last
  // ear of the group of stages 19-20, whose clear screen reveals the coins.
  std::vector<FixtureRow> rows;
  for (int i = 1; i <= 20; ++i) rows.push_back({(i - 1) % 9 + 1, i * 5, 0, (i + 1) / 2});
  const TableReport r = BuildTableReport(MakeTable("groups", true, rows), SwabLayouts(9), {}, {}, 20);
  EXPECT_EQ(r.clears, 10);
  EXPECT_EQ(r.coinStages, (std::vector<int>{20}));
  EXPECT_TRUE(r.errors.empty()) << Errors(r);
}

// ---- Warts beside other tools ----

struct WartCase {
  const char* what;
  std::vector<StageType> steps;
  std::vector<std::string> kinds;
  bool touchable;
};

class WartCases : public ::testing::TestWithParam<WartCase> {};

TEST_P(WartCases, AWrongToolMeetsAWartOnlyBeforeTheLaserStep) {
  const WartCase& c = GetParam();
  EXPECT_EQ(Velmora::Autoplay::WrongToolCanTouchWart(Layout("Stage01", c.steps, c.kinds)), c.touchable) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    ContentReport, WartCases,
    ::testing::Values(
        WartCase{"drill before laser", {StageType::Drill, StageType::Laser}, {"Katakuso", "Ibo"}, true},
        WartCase{"swab before laser", {StageType::Cotton, StageType::Laser}, {"Prokuso", "Ibo"}, true},
        WartCase{"tweezers before laser", {StageType::BugTweezers, StageType::Laser}, {"Worm", "Ibo"}, true},
        WartCase{"cutter before laser", {StageType::Cutter, StageType::Laser}, {"Earhair", "Ibo"}, true},
        WartCase{"laser first", {StageType::Laser, StageType::Cotton}, {"Ibo", "Prokuso"}, false},
        WartCase{"spray before laser", {StageType::Disinfect, StageType::Laser}, {"Pimple", "Ibo"}, false},
        WartCase{"only gold warts", {StageType::Drill, StageType::Laser}, {"Katakuso", "IboGold"}, false},
        WartCase{"no wart", {StageType::Drill, StageType::Cotton}, {"Katakuso", "Prokuso"}, false}));

TEST(ContentReport, CountsTheStagesInWhichAWrongToolCanTouchAWart) {
  auto layouts = SwabLayouts(9);
  layouts["Stage02"] = Layout("Stage02", {StageType::Drill, StageType::Laser}, {"Katakuso", "Ibo"});
  layouts["Stage03"] = Layout("Stage03", {StageType::Laser, StageType::Drill}, {"Ibo", "Katakuso"});
  // Row 4 names Stage02 again: the stage numbers count, not the layouts.
  const TableReport r = BuildTableReport(
      MakeTable("warts", true, {{1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 2}, {2, 0, 0, 3}}), layouts, {}, {}, 4);
  EXPECT_EQ(r.wartStages, (std::vector<int>{2, 4}));
}

// ---- Tools, tutorials and play times ----

TEST(ContentReport, ToolsFirstStagesAndTheTutorialFingerOfAGroupsFirstEar) {
  std::map<std::string, StageDescription> layouts;
  layouts["Stage01"] = Layout("Stage01", {StageType::Cotton}, {"Prokuso"}, true);
  layouts["Stage02"] = Layout("Stage02", {StageType::Cutter}, {"Earhair"}, true);
  layouts["Stage03"] = Layout("Stage03", {StageType::Drill, StageType::Cutter}, {"Katakuso", "Earhair"}, true);
  // Group rows 1-2, then row 3 alone: Stage02's finger (second ear) never
  // shows.
  const TableReport r =
      BuildTableReport(MakeTable("tools", true, {{1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 2}}), layouts, {}, {}, 3);
  std::map<StageType, std::pair<int, std::vector<int>>> got;
  for (const auto& t : r.tools) got[t.tool] = {t.firstStage, t.tutorialStages};
  EXPECT_EQ(got[StageType::Cotton], (std::pair<int, std::vector<int>>{1, {1}}));
  EXPECT_EQ(got[StageType::Cutter], (std::pair<int, std::vector<int>>{2, {}}));
  EXPECT_EQ(got[StageType::Drill], (std::pair<int, std::vector<int>>{3, {3}}));
  EXPECT_EQ(got[StageType::Laser], (std::pair<int, std::vector<int>>{0, {}}));
  auto noted = [&](const std::string& part) {
    for (const std::string& n : r.notes)
      if (n.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(noted("tools row 2 (Stage02): its tutorial finger never shows"));
  EXPECT_TRUE(noted("the Cutter first comes in at stage 2 without the tutorial finger"));
}

TEST(ContentReport, PlayTimesByTenStageBand) {
  std::vector<FixtureRow> rows;
  for (int i = 1; i <= 12; ++i) rows.push_back({(i - 1) % 3 + 1, 0, 0, i});
  // Stage01 8 s, Stage02 2 s, Stage03 unmeasured.
  const TableReport r =
      BuildTableReport(MakeTable("times", false, rows), SwabLayouts(3), {}, {{"Stage01", 8.0}, {"Stage02", 2.0}}, 12);
  ASSERT_EQ(r.playTime.size(), 2u);
  // Stages 1-10 play Stage01 x4, Stage02 x3: 2 2 2 8 8 8 8.
  EXPECT_EQ(r.playTime[0].firstStage, 1);
  EXPECT_EQ(r.playTime[0].lastStage, 10);
  EXPECT_EQ(r.playTime[0].measured, 7);
  EXPECT_DOUBLE_EQ(r.playTime[0].min, 2.0);
  EXPECT_DOUBLE_EQ(r.playTime[0].median, 8.0);
  EXPECT_DOUBLE_EQ(r.playTime[0].max, 8.0);
  // Stages 11-12 play Stage02 and Stage03: one measured.
  EXPECT_EQ(r.playTime[1].firstStage, 11);
  EXPECT_EQ(r.playTime[1].lastStage, 12);
  EXPECT_EQ(r.playTime[1].measured, 1);
  EXPECT_DOUBLE_EQ(r.playTime[1].median, 2.0);
}

TEST(ContentReport, BrokenTablesAndMissingLayoutsAreErrorsNamingTheRow) {
  ReportTable table = MakeTable("broken", true, {{1, 0, 0, 1}, {7, 0, 0, 2}});
  const TableReport missing = BuildTableReport(table, SwabLayouts(3), {}, {}, 2);
  EXPECT_TRUE(HasErrorWith(missing, {"broken row 2", "Stage07", "no layout"})) << Errors(missing);

  table.rows[1][Velmora::MyStageManager::ColumnMultiStageLevel] = "one";
  const TableReport notANumber = BuildTableReport(table, SwabLayouts(9), {}, {}, 2);
  EXPECT_FALSE(notANumber.errors.empty());
}

}  // namespace
