// The shipped content keeps the promises the game relies on: every row
// loads, groups hold one to three ears, a tool gauge fills only where the
// prize has a reveal, every full gauge lands where the clear screen shows it
// and the first pass through a table offers all sixteen skins, tools come in
// with their levels and a tutorial, warts stay in the ear beside other tools
// from an early level on, and every target sits where its tool can reach it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <map>
#include <set>

#include "engine/app/Files.h"
#include "engine/core/TestHost.h"
#include "engine/resources/Resources.h"
#include "game/scene/ContentCheck.h"
#include "game/core/MyStageManager.h"
#include "game/core/StageObjectLoader.h"
#include "game/core/StageScreenRate.h"
#include "game/core/TSVReaderUtils.h"
#include "game/progression/ClearUI.h"
#include "game/scene/SceneContext.h"

namespace {

using Velmora::MyStageManager;
using Velmora::StageType;
using Velmora::TSVReaderUtils;

struct Row {
  std::string object;
  int tool, skin, group, toolAndSkin, vip;
};

std::vector<Row> ReadTable(const std::string& name) {
  const auto table = TSVReaderUtils::Load(name);
  std::vector<Row> rows;
  for (int r = 1; r < static_cast<int>(table.size()); ++r)
    rows.push_back({MyStageManager::StageObjectName(TSVReaderUtils::ReadText(table, r, 1, name)),
                    TSVReaderUtils::ReadInt(table, r, 2, name), TSVReaderUtils::ReadInt(table, r, 4, name),
                    TSVReaderUtils::ReadInt(table, r, 6, name), TSVReaderUtils::ReadInt(table, r, 7, name),
                    TSVReaderUtils::ReadInt(table, r, 8, name)});
  return rows;
}

// Rows of the group that starts at `index`.
int GroupSize(const std::vector<Row>& rows, int index) {
  int size = 1;
  while (index + size < static_cast<int>(rows.size()) && rows[index + size].group == rows[index].group) ++size;
  return size;
}

// Where the clear screen stands after each stage from stage number 0, as the
// game advances: (stage number at the start, rows played, row of the gauge).
struct Play {
  int stageNum, rowsPlayed, gaugeRow;
};
std::vector<Play> PlayThrough(const std::vector<Row>& rows, bool multi, int stages) {
  std::vector<Play> plays;
  int n = 0;
  for (int i = 0; i < stages; ++i) {
    const int index = MyStageManager::StageIndexFor(n, static_cast<int>(rows.size()));
    const int size = multi ? GroupSize(rows, index) : 1;
    plays.push_back({n, size, index + size - 1});
    n += size;
  }
  return plays;
}

// The first pass through a table: from stage number 0 until its last row
// has been played.
std::vector<Play> FirstPass(const std::vector<Row>& rows, bool multi) {
  std::vector<Play> plays;
  for (const Play& p : PlayThrough(rows, multi, static_cast<int>(rows.size()))) {
    plays.push_back(p);
    if (p.gaugeRow + 1 == static_cast<int>(rows.size())) break;
  }
  return plays;
}

bool LastOfItsGroup(const std::vector<Row>& rows, int index) {
  return index + 1 == static_cast<int>(rows.size()) || rows[index + 1].group != rows[index].group;
}

// The level at which each tool is first played, in a table's order.
std::map<StageType, int> FirstLevels(const std::vector<Row>& rows) {
  std::map<StageType, int> first;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    for (StageType s : Velmora::StageObjectLoader::Load(rows[i].object).steps) first.emplace(s, i + 1);
  return first;
}

bool HurtsAWart(StageType s) {
  return s == StageType::Cotton || s == StageType::Cutter || s == StageType::Drill || s == StageType::BugTweezers;
}

bool WithinReach(const Velmora::StageTargetDescription& t, StageType tool) {
  const auto r = Velmora::StageScreenRate::RatesFor(tool);
  return t.u > r.MinWidthRate && t.u < r.MaxWidthRate && t.v > r.MinHeightRate && t.v < r.MaxHeightRate;
}

// Distance in the view plane between two targets, in world units.
float Apart(const Velmora::StageTargetDescription& a, const Velmora::StageTargetDescription& b) {
  const engine::Vector3 d = Velmora::EarLayout::TipPoint(a.u, a.v) - Velmora::EarLayout::TipPoint(b.u, b.v);
  const engine::Vector3 f = Velmora::EarLayout::Forward();
  return glm::length(d - f * glm::dot(d, f));
}

// The tools of a stage that are played while a wart (not a gold one) is
// still in the ear and can reach it.
std::vector<StageType> ToolsBesideWarts(const Velmora::StageDescription& d) {
  std::vector<StageType> tools;
  const auto laser = std::find(d.steps.begin(), d.steps.end(), StageType::Laser);
  for (auto it = d.steps.begin(); it != laser && laser != d.steps.end(); ++it)
    if (HurtsAWart(*it))
      for (const auto& t : d.targets)
        if (t.kind == "Ibo" && WithinReach(t, *it)) {
          tools.push_back(*it);
          break;
        }
  return tools;
}

class ContentTest : public ::testing::TestWithParam<const char*> {
 protected:
  engine::TestHost host;
};

TEST_P(ContentTest, EveryRowNamesAStageObjectThatLoads) {
  const auto rows = ReadTable(GetParam());
  EXPECT_GE(rows.size(), 60u);
  std::set<std::string> checked;
  for (const Row& row : rows) {
    if (!checked.insert(row.object).second) continue;
    EXPECT_NO_THROW((void)Velmora::StageObjectLoader::Load(row.object)) << row.object;
    EXPECT_GE(row.vip, -1);
    EXPECT_LE(row.vip, 4);
  }
  for (int i = 1; i <= 4; ++i) {
    const auto vip = Velmora::StageObjectLoader::Load(MyStageManager::VipStageObjectName(i));
    EXPECT_TRUE(vip.vip);
  }
}

TEST_P(ContentTest, GroupsHoldOneToThreeDistinctEarsAndTheLoopStartsOne) {
  const auto rows = ReadTable(GetParam());
  for (int i = 0; i < static_cast<int>(rows.size());) {
    const int size = GroupSize(rows, i);
    EXPECT_GE(size, 1);
    EXPECT_LE(size, 3) << "group at row " << i + 1;
    std::set<std::string> objects;
    for (int k = 0; k < size; ++k) objects.insert(rows[i + k].object);
    EXPECT_EQ(objects.size(), static_cast<size_t>(size)) << "group at row " << i + 1;
    // A VIP customer stands in for the group at its first row only.
    for (int k = 1; k < size; ++k) EXPECT_EQ(rows[i + k].vip, -1) << "row " << i + k + 1;
    i += size;
  }
  // After the last row, play resumes at row 16: it must begin a group.
  EXPECT_NE(rows[MyStageManager::LoopStartIndex].group, rows[MyStageManager::LoopStartIndex - 1].group);
}

TEST_P(ContentTest, AFullToolGaugeAlwaysHasACoinPrize) {
  const auto rows = ReadTable(GetParam());
  for (bool multi : {false, true}) {
    for (const Play& p : PlayThrough(rows, multi, 1200)) {
      const int item = p.stageNum + p.rowsPlayed - 1;  // the group's last stage number counts
      if (item >= MyStageManager::StageClearGetItemCount) break;
      if (rows[p.gaugeRow].tool == 100) {
        EXPECT_EQ(item % 20, 19) << "stage number " << p.stageNum << (multi ? " (groups)" : "");
      }
      EXPECT_LE(rows[p.gaugeRow].tool, 100);
    }
  }
}

TEST_P(ContentTest, EveryFullGaugeIsShownAndTheFirstPassOffersEverySkinAfterItsTool) {
  const auto rows = ReadTable(GetParam());
  // The clear screen of a group shows its last row's gauges: a full gauge on
  // any other row would never be seen.
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    EXPECT_LE(rows[i].skin, 100) << "row " << i + 1;
    if (rows[i].skin == 100 || rows[i].tool == 100) {
      EXPECT_TRUE(LastOfItsGroup(rows, i)) << "row " << i + 1;
    }
  }
  if (std::string(GetParam()) == "velmora_AB11") return;  // one combined gauge, no skin gauge
  // The hand-out order of the clear screen, each skin offered once its tool
  // has been played. (Later passes find the order handed out: the clear
  // screen then shows the full gauge and goes on.)
  engine::GameObject& screen = engine::GameObject::Create("ClearUI");
  const auto skins = screen.AddComponent<Velmora::ClearUI>().Skins;
  const auto firstLevel = FirstLevels(rows);
  for (bool multi : {false, true}) {
    size_t offered = 0;
    for (const Play& p : FirstPass(rows, multi)) {
      if (rows[p.gaugeRow].skin != 100) continue;
      ASSERT_LT(offered, skins.size()) << "row " << p.gaugeRow + 1 << (multi ? " (groups)" : "");
      EXPECT_GE(p.gaugeRow + 1, firstLevel.at(skins[offered].first))
          << "skin " << offered << " before its tool, row " << p.gaugeRow + 1;
      ++offered;
    }
    EXPECT_EQ(offered, skins.size()) << (multi ? "groups" : "single ears");
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, ContentTest, ::testing::Values("velmora", "velmora_multi", "velmora_AB11"));

TEST(ContentStages, ToolsComeInWithTheirLevelsAndTargetsSitWithinReach) {
  engine::TestHost host;
  const std::map<StageType, int> intro = {{StageType::Cotton, 1},       {StageType::Cutter, 3},
                                          {StageType::Laser, 6},        {StageType::Drill, 11},
                                          {StageType::BugTweezers, 18}, {StageType::Disinfect, 26}};
  const auto rows = ReadTable("velmora");
  std::map<StageType, int> firstLevel;
  int gold = 0, dark = 0, black = 0;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const auto d = Velmora::StageObjectLoader::Load(rows[i].object);
    EXPECT_LE(d.steps.size(), 4u) << d.name;
    // The finger shows the drag when a tool is first met.
    const bool newTool = std::any_of(d.steps.begin(), d.steps.end(), [&](StageType s) { return !firstLevel.count(s); });
    EXPECT_EQ(d.tutorial, newTool) << d.name;
    if (newTool) {
      EXPECT_EQ(d.steps.size(), 1u) << d.name << " brings in its new tool alone";
    }
    gold += d.gold, dark += d.dark, black += d.ear == Velmora::EarType::Black;
    for (StageType s : d.steps) {
      EXPECT_GE(i + 1, intro.at(s)) << d.name << " uses a tool before its level";
      if (!firstLevel.count(s)) firstLevel[s] = i + 1;
    }
  }
  for (const auto& [tool, level] : intro) EXPECT_EQ(firstLevel[tool], level) << Velmora::ToString(tool);
  EXPECT_GT(gold, 3);
  EXPECT_GT(dark, 3);
  EXPECT_GT(black, 3);
  EXPECT_EQ(Velmora::StageObjectLoader::Load(rows[0].object).steps, std::vector<StageType>{StageType::Cotton});

  std::vector<std::string> names;
  for (const Row& r : rows) names.push_back(r.object);
  for (int i = 1; i <= 4; ++i) names.push_back(MyStageManager::VipStageObjectName(i));
  for (const std::string& name : names) {
    const auto d = Velmora::StageObjectLoader::Load(name);
    for (const auto& t : d.targets) {
      const auto tool = Velmora::StageObjectLoader::ToolForKind(t.kind);
      if (!tool) continue;
      const auto r = Velmora::StageScreenRate::RatesFor(*tool);
      EXPECT_GT(t.u, r.MinWidthRate) << name << " " << t.kind;
      EXPECT_LT(t.u, r.MaxWidthRate) << name << " " << t.kind;
      EXPECT_GT(t.v, r.MinHeightRate) << name << " " << t.kind;
      EXPECT_LT(t.v, r.MaxHeightRate) << name << " " << t.kind;
    }
  }
}

TEST(ContentStages, WartsStayBesideOtherToolsFromAnEarlyLevelAndLeaveThemRoom) {
  engine::TestHost host;
  for (const char* table : {"velmora", "velmora_multi"}) {
    SCOPED_TRACE(table);
    const auto rows = ReadTable(table);
    int early = 0, late = 0, first = 0, goldWarts = 0;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      const auto d = Velmora::StageObjectLoader::Load(rows[i].object);
      goldWarts += std::any_of(d.targets.begin(), d.targets.end(), [](const auto& t) { return t.kind == "IboGold"; });
      const auto tools = ToolsBesideWarts(d);
      if (tools.empty()) continue;
      (i < 40 ? early : late) += 1;
      if (first == 0) first = i + 1;
      // A careful player can take every target of those tools without
      // touching a wart (a tool touches one within about 0.32).
      for (const auto& t : d.targets) {
        const auto tool = Velmora::StageObjectLoader::ToolForKind(t.kind);
        if (!tool || std::find(tools.begin(), tools.end(), *tool) == tools.end()) continue;
        for (const auto& wart : d.targets)
          if (wart.kind == "Ibo") {
            EXPECT_GE(Apart(t, wart), 0.45f) << d.name << " " << t.kind;
          }
      }
    }
    EXPECT_GE(early + late, 15);
    EXPECT_LE(first, 10) << "the first stage where a wrong tool can touch a wart";
    EXPECT_GT(late * 40, early * (static_cast<int>(rows.size()) - 40)) << "more often later";
    EXPECT_GE(goldWarts, 5);
  }
}

TEST(ContentStages, LaterStagesAskForMore) {
  engine::TestHost host;
  const auto rows = ReadTable("velmora");
  struct Band {
    double targets = 0, steps = 0;
    int dark = 0, black = 0, gold = 0;
  };
  auto band = [&](int from, int to) {  // rows from..to
    Band b;
    for (int r = from; r <= to; ++r) {
      const auto d = Velmora::StageObjectLoader::Load(rows[r - 1].object);
      b.targets += static_cast<double>(std::count_if(
                       d.targets.begin(), d.targets.end(),
                       [](const auto& t) { return Velmora::StageObjectLoader::ToolForKind(t.kind).has_value(); })) /
                   (to - from + 1);
      b.steps += static_cast<double>(d.steps.size()) / (to - from + 1);
      b.dark += d.dark, b.black += d.ear == Velmora::EarType::Black, b.gold += d.gold;
    }
    return b;
  };
  const Band early = band(1, 15), middle = band(31, 45), first = band(1, 30), second = band(46, 75);
  EXPECT_GE(middle.targets, 2 * early.targets);
  EXPECT_GE(middle.steps, 1.5 * early.steps);
  EXPECT_GT(second.dark, first.dark);
  EXPECT_GT(second.black, first.black);
  EXPECT_GT(second.gold, first.gold);
  // In groups: later groups hold more ears, and a tool's first stage begins
  // its group, where the finger is shown.
  const auto multi = ReadTable("velmora_multi");
  auto earsPerGroup = [&](int from, int to) {
    int groups = 0;
    for (int r = from; r <= to; ++r) groups += r == 1 || multi[r - 1].group != multi[r - 2].group;
    return static_cast<double>(to - from + 1) / groups;
  };
  EXPECT_GE(earsPerGroup(46, 75), 2 * earsPerGroup(1, 15));
  for (int i = 0; i < static_cast<int>(multi.size()); ++i) {
    if (Velmora::StageObjectLoader::Load(multi[i].object).tutorial) {
      EXPECT_TRUE(i == 0 || multi[i - 1].group != multi[i].group) << "row " << i + 1;
    }
  }
}

TEST(ContentStages, ABrokenStageObjectIsNamedWithItsField) {
  engine::TestHost host;
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {"{", "stage object \"stages/StageX\": is not a JSON object"},
      {R"({"steps": ["Drill"], "targets": [{"kind": "Katakuso", "u": 4e999}]})",
       "holds a number too large to read (4e999)"},
      {R"({"steps": []})", "field \"steps\": must be a non-empty list"},
      {R"({"steps": ["Pick"]})", "steps[0]: \"Pick\" is not a tool step"},
      {R"({"steps": ["Drill"], "targets": [{"kind": "Katakuso", "u": "left"}]})",
       "targets[0], field \"u\": must be a number"},
      {R"({"steps": ["Drill"], "targets": [{"kind": "Rock"}]})", "\"Rock\" is not a target kind"},
      {R"({"steps": ["Drill"], "targets": [{"kind": "Worm"}]})", "the Drill step has no target that it removes"},
      {R"({"steps": ["Laser"], "targets": [{"kind": "Ibo"}, {"kind": "Pimple"}]})",
       "targets[1]: a Pimple needs a Disinfect step"},
      {R"({"steps": ["Laser"], "ear": "Green", "targets": [{"kind": "Ibo"}]})", "field \"ear\""},
  };
  for (const auto& c : cases) {
    try {
      (void)Velmora::StageObjectLoader::Parse("StageX", c.json);
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const Velmora::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  try {
    (void)Velmora::StageObjectLoader::Load("StageMissing");
    ADD_FAILURE();
  } catch (const Velmora::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("\"stages/StageMissing\": the resource does not exist"), std::string::npos);
  }
}

// A copy of the shipped content with one fault: the content check names it
// with its file, line and column, and nothing else; the shipped content has
// no fault at all.
TEST(ContentCheckTest, EachFaultIsNamedAtItsFileLineAndColumn) {
  namespace fs = std::filesystem;
  engine::TestHost host;
  const fs::path shipped = host.engine().resources().assetsDir();
  EXPECT_EQ(Velmora::ContentCheck::Problems(), std::vector<std::string>{});

  using Edit = std::function<void(std::string&)>;
  const struct {
    const char* file;
    Edit edit;
    const char* problem;  // after "<content dir>/"
  } cases[] = {
      {"text/velmora.tsv", [](std::string& t) { t.replace(t.find("\n2\t2\t10\t"), 8, "\n2\t2\t1o\t"); },
       "text/velmora.tsv:3:5: stage table \"velmora\", row 2, column 2: \"1o\" is not a decimal integer"},
      // A line break after the last row leaves an empty row the game would load.
      {"text/velmora_multi.tsv", [](std::string& t) { t += "\r\n"; },
       "text/velmora_multi.tsv:77:1: stage table \"velmora_multi\", row 76, column 1: the row has only 1 fields"},
      {"stages/Stage01.json",
       [](std::string& t) {
         t = "{\n \"steps\": [\"Cotton\"],\n \"targets\": [\n  {\"kind\": \"Prokuso\", \"u\": \"left\"}\n ]\n}\n";
       },
       "stages/Stage01.json:4:28: stage object \"stages/Stage01\", targets[0], field \"u\": must be a number"},
      {"stages/Stage02.json", [](std::string& t) { t = "{\n \"steps\": [\"Cot"; },
       "stages/Stage02.json:2:16: stage object \"stages/Stage02\": is not a JSON object (syntax error while "
       "parsing value - invalid string: missing closing quote; last read: '\"Cot')"},
      {"stages/Stage03.json",
       [](std::string& t) { t = "{\"steps\": [\"Cotton\"], \"targets\": [{\"kind\": \"Rock\"}]}"; },
       "stages/Stage03.json:1:44: stage object \"stages/Stage03\", targets[0], field \"kind\": \"Rock\" is not a "
       "target kind"},
      {"text/TideCommon_Localization.tsv", [](std::string& t) { t += "tidekit.extra\t\tnur Deutsch\n"; },
       "text/TideCommon_Localization.tsv:19:15: localization table \"TideCommon_Localization\", line 19: the key "
       "\"tidekit.extra\" has no English text"},
  };
  for (const auto& c : cases) {
    const fs::path content = fs::path(host.dataDir()) / "content";
    fs::remove_all(content);
    fs::copy(shipped, content, fs::copy_options::recursive);
    std::string text = *engine::files::ReadFile((content / c.file).string());
    c.edit(text);
    ASSERT_TRUE(engine::files::WriteFileAtomic((content / c.file).string(), text));
    host.engine().resources().set_assetsDir(content.string());
    EXPECT_EQ(Velmora::ContentCheck::Problems(), std::vector<std::string>{(content / c.problem).string()}) << c.file;
    host.engine().resources().set_assetsDir(shipped.string());
  }
}

}  // namespace
