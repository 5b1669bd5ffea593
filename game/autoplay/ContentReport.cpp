/*
 * Walks a stage table the way a first play-through would and gathers what the player is shown into
 * a TableReport, which is then turned into text. BuildTableReport checks the gauge cells, has
 * FirstPassClears split the stage numbers into clears, and goes through those once for skins,
 * coins, warts, tools and play times. The bands and the closing errors and notes come afterwards,
 * because they need the totals of the whole walk. BuildTableReport turns a ContentError from a
 * cell into a line of the report's errors, so one run can list several faults. FormatTableReport
 * only lays out the finished result.
 */
#include "game/autoplay/ContentReport.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "game/core/MyStageManager.h"

namespace Velmora::Autoplay {

namespace {

// The tools in the order the report lists them.
constexpr StageType kReportTools[] = {StageType::Cotton, StageType::Cutter,      StageType::Laser,
                                      StageType::Drill,  StageType::BugTweezers, StageType::Disinfect};

// The swab, the cutter and the tweezers carry a wart-hurting collider, the
// drill an ear pick; the laser burns warts and the spray passes over them.
bool ReportToolHurtsWarts(StageType type) {
  // The cases are spelled out without a default, so a compiler that warns about unhandled
  // enumerators points here when StageType grows. The return after the switch covers any other
  // value.
  switch (type) {
    case StageType::Cotton:
    case StageType::Cutter:
    case StageType::Drill:
    case StageType::BugTweezers: return true;
    case StageType::Laser:
    case StageType::Disinfect:
    case StageType::Pick:
    case StageType::None:
    case StageType::Coin: return false;
  }
  return false;
}

// One decimal place: 12.34 gives "12.3". snprintf cuts text that does not fit the buffer instead
// of writing past it.
std::string ReportFixed1(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

// "1-3, 7, 9-10" for ascending numbers.
std::string ReportRanges(const std::vector<int>& numbers) {
  std::string out;
  for (size_t i = 0; i < numbers.size();) {
    // i is the start of a run and j its end. For 1, 2, 3, 7 the first run stops at j = 2 and gives
    // "1-3"; the next starts at i = 3 and gives "7". A repeated number does not continue a run, so
    // 5, 5 gives "5, 5".
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += std::to_string(numbers[i]);
    if (j > i) {
      out += '-';
      out += std::to_string(numbers[j]);
    }
    i = j + 1;
  }
  return out;
}

// Text as long as the column or longer comes back unchanged. The size test also keeps the unsigned
// subtraction from wrapping round.
std::string ReportPadded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Takes a copy, so sorting leaves the caller's order alone. 3, 1, 2 gives 2; 4, 1, 3, 2 gives (2 +
// 3) / 2 = 2.5; an empty list gives 0.
double ReportMedian(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  if (n == 0) return 0;
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string ReportSkinName(const HandOutOrder& handOut, size_t index) {
  if (index >= handOut.size()) return "?";
  return std::string(ToString(handOut[index].first)) + " skin " + std::to_string(handOut[index].second);
}

// The gauge values of every row: a value must be a whole percentage.
void CheckGaugeValues(const ReportTable& table, TableReport& report) {
  // Cast before subtracting: for a table without even a header this is -1 and the loop does not
  // run, where an unsigned size would wrap to a huge count.
  const int count = static_cast<int>(table.rows.size()) - 1;
  for (int row = 1; row <= count; ++row)
    for (const auto& [column, gauge] : {std::pair{MyStageManager::ColumnToolGauge, "tool gauge"},
                                        std::pair{MyStageManager::ColumnSkinGauge, "skin gauge"}}) {
      // The try surrounds a single cell, so an unreadable value is noted and the remaining cells
      // are still checked.
      try {
        const int v = TSVReaderUtils::ReadInt(table.rows, row, column, table.name);
        if (v < 0 || v > 100)
          report.errors.push_back(table.name + " row " + std::to_string(row) + ": " + gauge + " " + std::to_string(v) +
                                  " is not a percentage from 0 to 100");
      } catch (const ContentError& e) {
        report.errors.push_back(e.what());
      }
    }
}

// Lets the later passes read a gauge without handling errors. An unreadable cell counts as 0 and
// so never as a fill, which relies on CheckGaugeValues having run first to report it.
int ReportGauge(const ReportTable& table, int row, int column) {
  try {
    return TSVReaderUtils::ReadInt(table.rows, row, column, table.name);
  } catch (const ContentError&) {
    return 0;  // reported by CheckGaugeValues
  }
}

std::string ReportRowSpan(const FirstPassClear& clear) {
  return "rows " + std::to_string(clear.rows.front()) + "-" + std::to_string(clear.rows.back()) + " (stages " +
         std::to_string(clear.firstStage) + "-" + std::to_string(clear.lastStage()) + ")";
}

// A fill of 100 before the group's last ear is never shown: the clear
// screen shows the gauge from the group's first begin to its last end.
void CheckHiddenFills(const ReportTable& table, const FirstPassClear& clear, TableReport& report) {
  // Stops before the last ear, whose fill is the one the clear screen shows. In single-stage mode
  // a clear has one row, so nothing is checked.
  for (size_t i = 0; i + 1 < clear.rows.size(); ++i)
    for (const auto& [column, gauge] : {std::pair{MyStageManager::ColumnToolGauge, "tool gauge"},
                                        std::pair{MyStageManager::ColumnSkinGauge, "skin gauge"}}) {
      if (ReportGauge(table, clear.rows[i], column) < 100) continue;
      report.errors.push_back(table.name + " row " + std::to_string(clear.rows[i]) + ": the " + gauge +
                              " reaches 100 on ear " + std::to_string(i + 1) + " of the group of " +
                              ReportRowSpan(clear) + "; only the clear screen after row " +
                              std::to_string(clear.rows.back()) + " shows the gauge, so this fill is never shown");
    }
}

}  // namespace

// For a table whose first three group levels are 1, 1, 2, the first clear takes rows 1 and 2 as
// stages 1-2, and the next starts at stage 3 with row 3. A table with no stage rows gives no
// clears.
std::vector<FirstPassClear> FirstPassClears(const ReportTable& table, int stages) {
  std::vector<FirstPassClear> clears;
  const int count = static_cast<int>(table.rows.size()) - 1;
  if (count < 1) return clears;
  for (int n = 0; n < stages;) {
    FirstPassClear clear;
    clear.firstStage = n + 1;
    // n counts from 0 like the saved stage number, and StageIndexFor gives an index among the
    // stage rows; the 1 added steps over the header row.
    const int row = MyStageManager::StageIndexFor(n, count) + 1;
    clear.rows.push_back(row);
    if (table.multiStage) {
      const int column = MyStageManager::ColumnMultiStageLevel;
      const int level = TSVReaderUtils::ReadInt(table.rows, row, column, table.name);
      // A group ends at the first different level or at the end of the table; it never runs on
      // into the looped rows.
      for (int r = row + 1; r <= count && TSVReaderUtils::ReadInt(table.rows, r, column, table.name) == level; ++r)
        clear.rows.push_back(r);
    }
    // The clear holds at least its first row, so n always moves on and the loop ends. A group is
    // not cut at the limit: with 75 stages, a group of three starting at stage 75 gives a last
    // stage of 77.
    n += static_cast<int>(clear.rows.size());
    clears.push_back(std::move(clear));
  }
  return clears;
}

bool WrongToolCanTouchWart(const StageDescription& stage) {
  const bool wart = std::any_of(stage.targets.begin(), stage.targets.end(),
                                [](const StageTargetDescription& t) { return t.kind == "Ibo"; });
  if (!wart) return false;
  // The laser step takes every wart away; the steps after it meet none.
  for (StageType step : stage.steps) {
    // The first step that decides wins. Cotton before Laser gives true, Laser before Cotton false,
    // and Disinfect before Laser false, since the spray is passed over and the laser then ends the
    // search.
    if (step == StageType::Laser) return false;
    if (ReportToolHurtsWarts(step)) return true;
  }
  return false;
}

// Takes the saved number, which counts from 0: the stage the player sees as 20 is passed as 19,
// and 19 % 20 == 19 pays the coin. Numbers outside the list pay nothing.
StageType ClearPrizeAt(int stageNumber) {
  // The stage manager's prize list: every twentieth stage number pays the
  // coin bonus, up to its 1000 entries.
  if (stageNumber < 0 || stageNumber >= MyStageManager::StageClearGetItemCount) return StageType::None;
  return stageNumber % 20 == 19 ? StageType::Coin : StageType::None;
}

TableReport BuildTableReport(const ReportTable& table, const std::map<std::string, StageDescription>& layouts,
                             const HandOutOrder& handOut, const std::map<std::string, double>& playSeconds,
                             int stages) {
  TableReport report;
  report.table = table.name;
  report.multiStage = table.multiStage;
  report.rows = std::max(0, static_cast<int>(table.rows.size()) - 1);
  report.handOutSkins = static_cast<int>(handOut.size());
  // The tools are filled in before any early return, so even a report of an empty table has its
  // full tool list.
  for (StageType tool : kReportTools) report.tools.push_back(ToolIntro{tool, 0, {}});
  if (report.rows == 0) {
    report.errors.push_back(table.name + ": the table has no stage rows");
    return report;
  }
  CheckGaugeValues(table, report);
  std::vector<FirstPassClear> clears;
  // Without readable group levels the stages cannot be split into clears, so the report ends here
  // with the gauge errors found so far.
  try {
    clears = FirstPassClears(table, stages);
  } catch (const ContentError& e) {
    report.errors.push_back(e.what());
    return report;
  }
  report.clears = static_cast<int>(clears.size());
  // Taken from the last clear and not from the parameter, since a final group may run past the
  // number asked for.
  report.stages = clears.empty() ? 0 : clears.back().lastStage();

  int skinFills = 0, lastSkinRow = 0;
  // Rows come round again in the looped part of the pass. These sets keep a row's naming or layout
  // error, and its note about the finger, to one line each.
  std::set<int> rowsReported, tutorialsNoted;
  std::map<int, std::vector<double>> bands;  // band index -> play times
  for (const FirstPassClear& clear : clears) {
    CheckHiddenFills(table, clear, report);
    const int last = clear.rows.back();
    // Counts each fill, but lists a stage only while the hand-out order still has a skin to give.
    // With 3 skins and 5 fills, skinFills ends at 5 and skinStages holds 3; the difference becomes
    // a note below.
    if (ReportGauge(table, last, MyStageManager::ColumnSkinGauge) == 100) {
      ++skinFills;
      lastSkinRow = last;
      if (static_cast<int>(report.skinStages.size()) < report.handOutSkins)
        report.skinStages.push_back(clear.lastStage());
    }
    // lastStage() counts from 1 and ClearPrizeAt from 0, hence the 1 taken off. A fill at stage 40
    // asks for 39 and is a coin stage; one at stage 41 asks for 40 and lands among the empty ones.
    if (ReportGauge(table, last, MyStageManager::ColumnToolGauge) == 100)
      (ClearPrizeAt(clear.lastStage() - 1) == StageType::Coin ? report.coinStages : report.emptyToolStages)
          .push_back(clear.lastStage());

    for (size_t ear = 0; ear < clear.rows.size(); ++ear) {
      const int row = clear.rows[ear];
      const int stage = clear.firstStage + static_cast<int>(ear);
      std::string name;
      try {
        name = MyStageManager::StageObjectName(
            TSVReaderUtils::ReadText(table.rows, row, MyStageManager::ColumnId, table.name));
      } catch (const ContentError& e) {
        // Only this ear is skipped; the clear's gauge results above stand, and its other ears are
        // still looked at.
        if (rowsReported.insert(row).second) report.errors.push_back(e.what());
        continue;
      }
      const auto layout = layouts.find(name);
      if (layout == layouts.end()) {
        if (rowsReported.insert(row).second)
          report.errors.push_back(table.name + " row " + std::to_string(row) + ": names " + name +
                                  ", which has no layout that loads");
        continue;
      }
      const StageDescription& d = layout->second;
      if (WrongToolCanTouchWart(d)) report.wartStages.push_back(stage);
      // Stage numbers start at 1, so 0 can stand for a tool not met yet, and the first stage found
      // is never overwritten.
      for (StageType step : d.steps)
        for (ToolIntro& tool : report.tools)
          if (tool.tool == step && tool.firstStage == 0) tool.firstStage = stage;
      // The finger shows when the first tool of the clear comes in.
      if (d.tutorial && !d.steps.empty()) {
        // Only the first ear of a clear can show the finger, and it is credited to the tool of
        // that ear's first step alone.
        if (ear == 0) {
          for (ToolIntro& tool : report.tools)
            if (tool.tool == d.steps.front()) tool.tutorialStages.push_back(stage);
        } else if (tutorialsNoted.insert(row).second) {
          report.notes.push_back(table.name + " row " + std::to_string(row) + " (" + name +
                                 "): its tutorial finger never shows, it is ear " + std::to_string(ear + 1) +
                                 " of its group");
        }
      }
      // Taking 1 off first puts stages 1-10 in band 0 and 11-20 in band 1. A band comes into being
      // with its first time, so the min and max below never meet an empty list.
      if (const auto t = playSeconds.find(name); t != playSeconds.end()) bands[(stage - 1) / 10].push_back(t->second);
    }
  }

  for (const auto& [band, times] : bands) {
    PlayTimeBand b;
    b.firstStage = band * 10 + 1;
    // The last band is cut to the pass: with 75 stages, band 7 is labelled 71-75.
    b.lastStage = std::min(band * 10 + 10, report.stages);
    b.measured = static_cast<int>(times.size());
    b.min = *std::min_element(times.begin(), times.end());
    b.max = *std::max_element(times.begin(), times.end());
    b.median = ReportMedian(times);
    report.playTime.push_back(b);
  }

  const int offered = static_cast<int>(report.skinStages.size());
  if (offered < report.handOutSkins) {
    // When skins are left over, each fill was listed, so skinStages is not empty whenever
    // skinFills is above 0 and back() is valid. offered is also the index of the first skin left
    // out: with 2 offered, the message names skin 3, handOut[2].
    std::string why = skinFills == 0 ? "no row's skin gauge reaches 100 where a clear screen shows it"
                                     : std::to_string(skinFills) + " skin gauge fill" + (skinFills == 1 ? "" : "s") +
                                           " in the first pass, the last at row " + std::to_string(lastSkinRow) +
                                           " (stage " + std::to_string(report.skinStages.back()) + ")";
    report.errors.push_back(table.name + ": skin " + std::to_string(offered + 1) + " of " +
                            std::to_string(report.handOutSkins) + " of the hand-out order (" +
                            ReportSkinName(handOut, static_cast<size_t>(offered)) + ") and every one after it is " +
                            "never offered in the first pass through rows 1-" + std::to_string(report.rows) + ": " +
                            why);
  } else if (skinFills > offered) {
    report.notes.push_back(table.name + ": the skin gauge fills " + std::to_string(skinFills) +
                           " times in the first pass; the last " + std::to_string(skinFills - offered) +
                           " fills reveal nothing, every skin of the hand-out "
                           "order having been offered");
  }
  // The prize list pays the coin bonus on every twentieth stage only; a
  // full tool gauge elsewhere shows a full bar and nothing after it.
  if (!report.emptyToolStages.empty())
    report.errors.push_back(table.name + ": the tool gauge fills at stages " + ReportRanges(report.emptyToolStages) +
                            ", whose clear screens have nothing to reveal");
  for (const ToolIntro& tool : report.tools) {
    // A tool met first as a later step of its stage, or on a later ear, is not credited with the
    // finger there, so it gets the second note even if that stage has a tutorial.
    if (tool.firstStage == 0) {
      report.notes.push_back(table.name + ": the " + std::string(ToString(tool.tool)) +
                             " is never met in the first pass");
    } else if (std::find(tool.tutorialStages.begin(), tool.tutorialStages.end(), tool.firstStage) ==
               tool.tutorialStages.end()) {
      report.notes.push_back(table.name + ": the " + std::string(ToString(tool.tool)) + " first comes in at stage " +
                             std::to_string(tool.firstStage) + " without the tutorial finger");
    }
  }
  return report;
}

std::vector<std::string> FormatTableReport(const TableReport& r) {
  std::vector<std::string> out;
  out.push_back("content report: " + r.table + " (" + (r.multiStage ? "multi-stage" : "single-stage") + " mode, " +
                std::to_string(r.rows) + " rows): first pass stages 1-" + std::to_string(r.stages) + ", " +
                std::to_string(r.clears) + " clear screens");
  // Gives nothing for an empty list, ", at stage 20" for one entry and ", at stages 20, 40" for
  // two, so it can follow a count directly.
  auto listed = [](const std::vector<int>& stages) {
    return stages.empty() ? std::string()
                          : ", at stage" + std::string(stages.size() == 1 ? " " : "s ") + ReportRanges(stages);
  };
  out.push_back("  skins offered:      " + std::to_string(r.skinStages.size()) + " of " +
                std::to_string(r.handOutSkins) + listed(r.skinStages));
  out.push_back("  coin reveals:       " + std::to_string(r.coinStages.size()) + listed(r.coinStages));
  out.push_back("  wrong tool on wart: " + std::to_string(r.wartStages.size()) + " stage" +
                (r.wartStages.size() == 1 ? "" : "s") +
                (r.wartStages.empty() ? std::string() : ": " + ReportRanges(r.wartStages)));
  out.push_back("  " + ReportPadded("tool", 13) + ReportPadded("first stage", 13) + "tutorial stages");
  // The widths 13 and 13 here, and 13, 8 and 8 for the bands below, must match those of the
  // heading lines or the columns no longer line up.
  for (const ToolIntro& t : r.tools)
    out.push_back("  " + ReportPadded(std::string(ToString(t.tool)), 13) +
                  ReportPadded(t.firstStage == 0 ? "-" : std::to_string(t.firstStage), 13) +
                  (t.tutorialStages.empty() ? "-" : ReportRanges(t.tutorialStages)));
  out.push_back("  bot play time per stage, seconds:");
  out.push_back("  " + ReportPadded("stages", 13) + ReportPadded("min", 8) + ReportPadded("median", 8) + "max");
  for (const PlayTimeBand& b : r.playTime)
    out.push_back("  " + ReportPadded(std::to_string(b.firstStage) + "-" + std::to_string(b.lastStage), 13) +
                  ReportPadded(ReportFixed1(b.min), 8) + ReportPadded(ReportFixed1(b.median), 8) + ReportFixed1(b.max));
  for (const std::string& n : r.notes) out.push_back("  note: " + n);
  for (const std::string& e : r.errors) out.push_back("  error: " + e);
  return out;
}

}  // namespace Velmora::Autoplay
