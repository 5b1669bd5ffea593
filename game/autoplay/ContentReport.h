#pragma once
// ContentReport: what a player meets in the first pass through a stage
// table (stage numbers 1 to 75, looped rows included), computed from the
// table, the stage objects' layouts and the bot's play times:
//   - the skins of the clear screen's hand-out order and the coin reveals,
//     with the stage numbers whose clear screen shows them;
//   - the stages in which a wrong tool can touch a wart;
//   - each tool's first stage and the stages that show the tutorial finger;
//   - the bot's play time per stage, min, median and max by ten-stage band.
// It also finds the faults a designer must fix: a gauge that reaches 100 on
// a row whose clear screen never shows it (in multi-stage mode only the
// last row of a group has a clear screen), a full tool gauge whose clear
// screen has no prize to reveal, a gauge value that is not a percentage,
// and a skin of the hand-out order that is never offered.
//
//   TableReport r = BuildTableReport(table, layouts, handOut, playSeconds);
//   for (const std::string& line : FormatTableReport(r))
//   std::puts(line.c_str());
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/core/GameTypes.h"
#include "game/core/StageObjectLoader.h"
#include "game/core/TSVReaderUtils.h"

namespace Velmora::Autoplay {

/// The stage numbers of a first pass through a table.
inline constexpr int kFirstPassStages = 75;

/// A stage table as the game reads it.
struct ReportTable {
  std::string name;         ///< resource name: "velmora_multi"
  bool multiStage = false;  ///< rows of one group level are played as one clear
  Table rows;               ///< as read: row 0 is the header
};

/// The clear screen's hand-out order of tool skins (ClearUI::Skins).
using HandOutOrder = std::vector<std::pair<StageType, int>>;

/// One clear screen of the first pass and the ears played before it.
struct FirstPassClear {
  int firstStage = 0;     ///< stage number (as the player sees it) of the first ear
  std::vector<int> rows;  ///< table rows of its ears, in playing order
  [[nodiscard]] int lastStage() const { return firstStage + static_cast<int>(rows.size()) - 1; }
};

/// The clears of the first `stages` stage numbers, in playing order: the
/// saved stage number is mapped to a row as the stage manager maps it (the
/// first 15 rows once, then rows 16 to the last again and again); in
/// multi-stage mode a clear takes the rows of the group from that row on.
/// Throws ContentError when a group level is not a number.
[[nodiscard]] std::vector<FirstPassClear> FirstPassClears(const ReportTable& table, int stages = kFirstPassStages);

/// A non-gold wart is in the ear while a tool that hurts warts (swab,
/// cutter, tweezers, drill) has its step: some such step comes before the
/// stage's laser step.
[[nodiscard]] bool WrongToolCanTouchWart(const StageDescription& stage);

/// What the clear screen reveals when the tool gauge fills at saved stage
/// number `stageNumber` (the last ear's in multi-stage mode).
[[nodiscard]] StageType ClearPrizeAt(int stageNumber);

struct ToolIntro {
  StageType tool = StageType::None;
  int firstStage = 0;               ///< 0: never met in the first pass
  std::vector<int> tutorialStages;  ///< the finger shows as this tool comes in first
};

struct PlayTimeBand {
  int firstStage = 0;
  int lastStage = 0;
  int measured = 0;  ///< stages of the band with a play time
  double min = 0, median = 0, max = 0;
};

struct TableReport {
  std::string table;
  bool multiStage = false;
  int rows = 0;    ///< stage rows of the table
  int stages = 0;  ///< stage numbers of the first pass
  int clears = 0;  ///< clear screens of the first pass
  int handOutSkins = 0;
  std::vector<int> skinStages;       ///< stage numbers whose clear screen offers a skin
  std::vector<int> coinStages;       ///< stage numbers whose clear screen reveals the coin bonus
  std::vector<int> emptyToolStages;  ///< the tool gauge fills and there is
                                     ///< nothing to reveal (an error)
  std::vector<int> wartStages;       ///< stage numbers in which a wrong tool can touch a wart
  std::vector<ToolIntro> tools;
  std::vector<PlayTimeBand> playTime;
  std::vector<std::string> errors;  ///< faults that fail the check, each naming table and row
  std::vector<std::string> notes;   ///< worth a look, not a fault
};

/// The report of one table. `layouts` holds the stage objects' layouts by
/// name (a row naming one that is not there is an error); `playSeconds` the
/// bot's play time by stage object (stages without one are left out of the
/// bands).
[[nodiscard]] TableReport BuildTableReport(const ReportTable& table,
                                           const std::map<std::string, StageDescription>& layouts,
                                           const HandOutOrder& handOut,
                                           const std::map<std::string, double>& playSeconds,
                                           int stages = kFirstPassStages);

/// The report as lines for a terminal, errors last.
[[nodiscard]] std::vector<std::string> FormatTableReport(const TableReport& report);

}  // namespace Velmora::Autoplay
