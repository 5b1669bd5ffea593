/*
 * Drives the autoplay bot through whole stages and turns what happened into printed lines, records
 * and a 0 or 1 exit code. The frame loop in PlayStages also serves the content check, which builds
 * a throwaway engine per stage object, feeds it a one-row table and plays that single stage. The
 * play times gathered there are then keyed by stage object and handed to the table reports.
 * Process-wide SDK statics are shared between runs, so the runs go one after another, and each is
 * torn down before the next begins.
 */
#include "game/autoplay/AutoplayRun.h"

#include <stdlib.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <map>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/autoplay/ContentReport.h"
#include "game/core/GameMaster.h"
#include "game/core/MyStageManager.h"
#include "game/scene/GameScene.h"
#include "game/progression/ClearUI.h"
#include "game/scene/StageBuilder.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/runtime/RuntimeInitializer.h"

namespace Velmora::Autoplay {

int PlayStages(engine::Engine& engine, const BotOptions& options, const std::function<void(const std::string&)>& out,
               const std::function<void(double ms)>& onFrame) {
  AutoplayBot bot(engine, options);
  bot.onStage = [&](const StageRecord& r) {
    if (out) out(AutoplayBot::Line(r, options.stageTimeoutSeconds));
  };
  // Every stage gets its time limit and a little for the screens between.
  const int stages = options.stages > 0 ? options.stages : 1;
  // Counted in frames, at 60 per second: with a 60 second timeout and 2 stages, (60 + 30) * 60 * 2
  // = 10800 frames. This ends the loop even if the bot never reports that it has finished.
  const long long budget = static_cast<long long>((options.stageTimeoutSeconds + 30) * 60) * stages;
  for (long long frame = 0; frame < budget && !bot.Finished(); ++frame) {
    bot.BeforeFrame();
    const auto start = std::chrono::steady_clock::now();
    // The game always advances by the same 1/60 s, however long the step takes; onFrame gets the
    // real time of the step alone, without the bot's own work before and after it.
    engine.Step(kFrameSeconds);
    if (onFrame) onFrame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    bot.AfterFrame();
  }
  if (!bot.Finished() && out)
    out("autoplay: the run ran out of frames after " + std::to_string(bot.ClearedStages()) + " stages");
  // Running out of frames gives 1 even when no stage has failed, because the bot must have
  // finished as well.
  return bot.Finished() && !bot.Failed() ? 0 : 1;
}

std::vector<std::string> StageObjectsToValidate() {
  // Reuses a running engine, so its resources and overrides decide the names; a second engine is
  // created only when there is none.
  if (engine::Engine::CurrentOrNull() != nullptr) return StageBuilder::StageObjectNames();
  // The tables are resources: read them through an engine of their own.
  engine::ManualClock clock;
  engine::EngineConfig config;
  // The config holds a plain pointer to the clock, so the clock is declared before the engine and
  // is destroyed after it.
  config.clock = &clock;
  engine::Engine engine(config);
  std::vector<std::string> names = StageBuilder::StageObjectNames();
  engine.Shutdown();
  return names;
}

namespace {

// A stage table of one row that names `stageObject` ("Stage0102" → id "1-2").
std::string OneRowTable(const std::string& stageObject) {
  // Needs a name of at least five characters, since substr throws std::out_of_range on a shorter
  // one. The prefix itself is not checked.
  std::string id = stageObject.substr(5);  // after "Stage"
  // Ids with two-digit numeric pieces read back as the object's name.
  std::string readable;
  // Digit pairs become numbers without their leading zero, and other characters are copied singly.
  // "StageVIP01" leaves "VIP01": the letters give "VIP", then the pair "01" adds "-1", making
  // "VIP-1".
  for (size_t i = 0; i < id.size();) {
    if (std::isdigit(static_cast<unsigned char>(id[i])) && i + 1 < id.size() &&
        std::isdigit(static_cast<unsigned char>(id[i + 1]))) {
      if (!readable.empty()) readable += "-";
      readable += std::to_string(std::stoi(id.substr(i, 2)));
      i += 2;
    } else {
      // A dash is also needed when a single character follows a number, or the two would run
      // together: "0102A" becomes "1-2-A".
      if (!readable.empty() && std::isdigit(static_cast<unsigned char>(readable.back()))) readable += "-";
      readable += id[i++];
    }
  }
  // The cells are matched to the header by position, so a column added to one line must be added
  // at the same place in the other.
  return "No\tStageID\tToolGauge\tTool\tSkinGauge\tNote\tGroup\tToolSkinGauge\tVIP\n1\t" + readable +
         "\t10\tx\t10\tx\t1\t10\t-1\n";
}

// A data directory of its own for one validation run, gone with the run
// (declared before the engine, so it outlives it).
struct ValidationScratchDir {
  std::string path;
  ValidationScratchDir() {
    std::error_code ec;
    std::string templ = (std::filesystem::temp_directory_path(ec) / "velmora-validate-XXXXXX").string();
    // mkdtemp replaces the X's inside the string's own buffer, so the real name is in templ only
    // after the call. On failure path stays empty.
    if (mkdtemp(templ.data()) != nullptr) path = templ;
  }
  ~ValidationScratchDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor; an empty
    // path means that no directory was made.
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  // A copy would delete the same directory a second time, possibly while the other object still
  // needs it.
  ValidationScratchDir(const ValidationScratchDir&) = delete;
  ValidationScratchDir& operator=(const ValidationScratchDir&) = delete;
};

ValidationResult ValidateOne(const std::string& stageObject, uint64_t seed, const RunStarter& start) {
  ValidationResult result;
  result.stageObject = stageObject;
  // Starts from cleared SDK statics, whatever ran earlier in this process.
  Tidekit::ProcessStatics::ResetAll();
  const ValidationScratchDir scratch;
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.seed = seed;
  config.dataDir = scratch.path;  // empty: the engine makes one
  engine::Engine engine(config);
  // One ear, the plain table, and that table holds only this stage object.
  engine.resources().SetOverride("Settings/GameMaster",
                                 R"({"IsMultiStageMode": false, "UseRewardUnlockToolSkin": false})");
  // Both overrides are set before the start-up and the scene load, so the first read of the table
  // already finds the single row.
  engine.resources().SetOverride("velmora", OneRowTable(stageObject));
  // Declared outside the try block so that the services survive an exception and are released in
  // the teardown order below.
  std::shared_ptr<void> services;
  try {
    // A starter replaces both default calls, so it has to register the game scene itself or the
    // load below has nothing to find.
    if (start) {
      services = start(engine);
    } else {
      Tidekit::RuntimeInitializer::InitializeBeforeSceneLoad();
      GameScene::Register(engine);
    }
    engine.scenes().LoadSceneNow(GameScene::SceneName);
    BotOptions options;
    options.stages = 1;
    // Each message overwrites the one before, so an out-of-frames message replaces the stage's own
    // line.
    std::string line;
    // The play time runs from the tool's first entrance to its last step.
    long long frame = 0, firstPlaying = -1, lastPlaying = -1;
    auto onFrame = [&](double) {
      ++frame;
      GameMaster* master = GameMaster::IsInstantiated() ? GameMaster::Instance() : nullptr;
      // Frames without the flag are still counted but do not move either mark, so a pause between
      // the first and last flagged frames is part of the play time.
      if (master == nullptr || !master->StartFlag) return;
      if (firstPlaying < 0) firstPlaying = frame;
      lastPlaying = frame;
    };
    const int code = PlayStages(
        engine, options, [&](const std::string& l) { line = l; }, onFrame);
    // Both end frames count, hence the + 1: first 100 and last 219 make 120 frames, or 2 seconds.
    if (firstPlaying >= 0) result.playSeconds = static_cast<double>(lastPlaying - firstPlaying + 1) * kFrameSeconds;
    GameMaster* gm = GameMaster::IsInstantiated() ? GameMaster::Instance() : nullptr;
    // A load error explains more than the bot's line, so it takes its place in the detail.
    if (gm != nullptr && !gm->LoadError().empty()) line = gm->LoadError();
    result.clearable = code == 0;
    result.detail = line;
  } catch (const std::exception& e) {
    // clearable keeps its default of false here, so a stage that throws is reported as not
    // clearable and the remaining stage objects are still checked.
    result.detail = e.what();
  }
  // The SDK lets go of the services before they go, and they before the engine.
  Tidekit::ProcessStatics::ResetAll();
  services.reset();
  engine.Shutdown();
  // Runs again after the shutdown so that statics touched during the teardown do not reach the
  // next run.
  Tidekit::ProcessStatics::ResetAll();
  return result;
}

}  // namespace

int ValidateContent(const std::function<void(const std::string&)>& out, uint64_t seed,
                    const std::vector<std::string>& only, std::vector<ValidationResult>* results,
                    const RunStarter& start) {
  // Names in `only` are taken as given: a name listed twice is played and counted twice.
  const std::vector<std::string> names = only.empty() ? StageObjectsToValidate() : only;
  int clearable = 0;
  for (const std::string& name : names) {
    ValidationResult r = ValidateOne(name, seed, start);
    if (r.clearable) ++clearable;
    if (out) out(name + (r.clearable ? ": clearable (" : ": NOT clearable (") + r.detail + ")");
    // The move comes last because the line printed above still reads r.detail.
    if (results) results->push_back(std::move(r));
  }
  if (out)
    out("validated: " + std::to_string(clearable) + " of " + std::to_string(names.size()) + " stage objects clearable");
  // With no names at all, 0 equals 0 and the check passes.
  return clearable == static_cast<int>(names.size()) ? 0 : 1;
}

namespace {

// The tables a player meets: the shipped game's multi-stage table and the
// single-stage one.
struct ReportedTable {
  const char* name;
  bool multiStage;
};
// The order here is the order of the printed reports; each name serves as both resource key and
// report label.
constexpr ReportedTable kReportedTables[] = {{"velmora_multi", true}, {"velmora", false}};

}  // namespace

int ValidateAndReportContent(const std::function<void(const std::string&)>& out, uint64_t seed,
                             const std::vector<std::string>& only, const std::string& contentDir,
                             const RunStarter& start) {
  std::vector<ValidationResult> results;
  int code = ValidateContent(out, seed, only, &results, start);
  std::map<std::string, double> playSeconds;
  // Stages that were not cleared get no entry, so a partial play time is not passed off as a real
  // one.
  for (const ValidationResult& r : results)
    if (r.clearable) playSeconds[r.stageObject] = r.playSeconds;

  // Tables and layouts are resources: read them through an engine of their own.
  std::vector<TableReport> reports;
  {
    engine::ManualClock clock;
    engine::EngineConfig config;
    config.clock = &clock;
    engine::Engine engine(config);
    // Has to precede the reads below, so that names, layouts and tables all come from the same
    // content.
    if (!contentDir.empty()) engine.resources().set_assetsDir(contentDir);
    std::map<std::string, StageDescription> layouts;
    for (const std::string& name : StageBuilder::StageObjectNames()) {
      try {
        layouts.emplace(name, StageObjectLoader::Load(name));
      } catch (const ContentError&) {
        // The check above has named it; the rows naming it are reported.
      }
    }
    // Taken from a default-constructed ClearUI, so changing the default Skins there changes the
    // report too.
    const HandOutOrder handOut = ClearUI().Skins;
    for (const ReportedTable& t : kReportedTables) {
      ReportTable table{t.name, t.multiStage, {}};
      try {
        table.rows = TSVReaderUtils::Load(t.name);
      } catch (const ContentError& e) {
        // An unreadable table becomes a report holding just this error, which makes the final code
        // 1 while the other table is still reported.
        TableReport missing;
        missing.table = t.name;
        missing.errors.push_back(e.what());
        reports.push_back(std::move(missing));
        continue;
      }
      reports.push_back(BuildTableReport(table, layouts, handOut, playSeconds));
    }
    engine.Shutdown();
  }
  size_t errors = 0;
  for (const TableReport& r : reports) {
    if (out)
      for (const std::string& line : FormatTableReport(r)) out(line);
    errors += r.errors.size();
  }
  if (out)
    out("content report: " + std::to_string(errors) + (errors == 1 ? " error" : " errors") +
        (errors == 0 ? "" : ", the content check fails"));
  // Errors can only turn the code to 1; a clean report does not undo a failed play check.
  if (errors > 0) code = 1;
  return code;
}

}  // namespace Velmora::Autoplay
