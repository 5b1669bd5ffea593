#pragma once
// AutoplayRun: whole runs of the autoplay bot — N stages on one engine, and
// the content check that plays every stage object of every stage table
// once, each from a fresh data directory.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/autoplay/AutoplayBot.h"

namespace engine {
class Engine;
}

namespace Velmora::Autoplay {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

/// Steps `engine` (its first scene loaded) with the bot until it is
/// finished. Prints one line per stage through `out`; `onFrame` is told the
/// milliseconds of each engine step. Returns 0 when every stage was
/// cleared, 1 otherwise (a stage not cleared in time, or the frame budget
/// ran out).
int PlayStages(engine::Engine& engine, const BotOptions& options, const std::function<void(const std::string&)>& out,
               const std::function<void(double ms)>& onFrame = {});

struct ValidationResult {
  std::string stageObject;
  bool clearable = false;
  std::string detail;  ///< the bot's line, or what stopped the stage from loading
  /// Game seconds the tool was in play, from its first entrance to the end
  /// of the last step (0 when the stage was never played).
  double playSeconds = 0;
};

/// Every stage object the stage tables name (plus the VIP stages), once.
[[nodiscard]] std::vector<std::string> StageObjectsToValidate();

/// Sets up a validation engine's run the way the app sets up its own: plugs
/// in its outside services (ads, consent, device...), runs the SDK's
/// start-up and registers the game scene. The returned object keeps the
/// services until that engine's run ends. Without a starter the engine gets
/// the SDK's start-up and the game scene, and no outside services.
using RunStarter = std::function<std::shared_ptr<void>(engine::Engine&)>;

/// Plays each stage object once on its own headless engine (fresh data
/// directory, a one-row stage table naming it, set up by `start`) and
/// prints a line per stage object and then "validated: K of M stage objects
/// clearable". Returns 0 when all are, 1 otherwise. `only`, when not empty,
/// limits the check to those stage objects.
int ValidateContent(const std::function<void(const std::string&)>& out, uint64_t seed = 0x5eed,
                    const std::vector<std::string>& only = {}, std::vector<ValidationResult>* results = nullptr,
                    const RunStarter& start = {});

/// The content check and then the content report of the two stage tables
/// a player meets (velmora_multi.tsv and velmora.tsv, see ContentReport.h),
/// the bot's play times taken from the check. Prints the check's lines, the
/// "validated: ..." line and the report. Returns 1 when a stage object is
/// not clearable or the report finds an error, 0 otherwise. `only`, when
/// not empty, limits the check (and so the play times) to those stage
/// objects; the report still covers every row.
/// `contentDir`: the content laid out as assets/ to read the tables and
/// layouts from (empty: the built-in content).
/// `start`: as ValidateContent's.
int ValidateAndReportContent(const std::function<void(const std::string&)>& out, uint64_t seed = 0x5eed,
                             const std::vector<std::string>& only = {}, const std::string& contentDir = "",
                             const RunStarter& start = {});

}  // namespace Velmora::Autoplay
