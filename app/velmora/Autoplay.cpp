/*
 * Plays stages with a bot in three settings: a content check that gives each stage object an
 * engine of its own, a headless run that plays to its end inside one call, and a windowed run that
 * advances from a frame hook. The two stage runs take their bot settings from one conversion of
 * the command-line choice. The check and the headless run count their progress from the text of
 * the lines handed to them, so the wording of those lines matters here.
 */
#include "Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "AppServices.h"
#include "BenchReport.h"
#include "HeadlessRun.h"
#include "Progress.h"
#include "RunConfig.h"
#include "RunLog.h"
#include "Scenes.h"
#include "SdkRun.h"
#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/AutoplayRun.h"
#include "game/core/GameMaster.h"
#include "game/core/Stage.h"
#include "platform/headless/FrameStats.h"

namespace velmora_app {

// Only a gap of 0 or more replaces the bot's own spacing: -1 leaves the default in place, while 0
// is passed on as a real choice. Fields not set here, such as the stage timeout, keep the defaults
// of BotOptions.
Velmora::Autoplay::BotOptions BotOptionsFor(const AutoplayChoice& choice) {
  Velmora::Autoplay::BotOptions options;
  options.stages = choice.stages;
  options.acceptAds = choice.botAds;
  if (choice.botAdGapSeconds >= 0) options.rewardedGapSeconds = choice.botAdGapSeconds;
  options.shop = choice.botShop;
  options.clumsy = choice.botClumsy;
  return options;
}

void AddAutoplayOptions(platform::CommandLine& cli, AutoplayChoice& choice) {
  cli.AddInt("--autoplay", "N", "a bot plays N stages through the touch input, then the run exits", &choice.stages, 1,
             100000);
  cli.AddFlag("--bot-ads", "the autoplay bot accepts rewarded offers (dummy ads)", &choice.botAds);
  cli.AddInt("--bot-ad-gap", "SECONDS", "with --bot-ads: game seconds between the bot's rewarded ads (default 90)",
             &choice.botAdGapSeconds, 0, 3600);
  cli.AddFlag("--bot-shop", "the autoplay bot spends its coins on the clinic between stages", &choice.botShop);
  cli.AddFlag("--bot-clumsy",
              "the autoplay bot drags the wrong tool over a wart until the stage fails, then presses retry",
              &choice.botClumsy);
  cli.AddFlag("--validate-content",
              "play every stage object once, headless, and print the content report of the stage tables",
              &choice.validateContent);
}

namespace {

// A validation engine's run: its services, then the SDK's run, which ends
// first.
struct ValidationRun {
  ValidationRun(engine::Engine& engine, const RunConfig& config)
      : services(engine, config, /*headless=*/true), sdk(StartsTheGame(config.scenes)) {}
  // Members are built from the top and destroyed from the bottom, whatever the initializer list
  // says, so swapping these two would take the services away while the SDK still runs.
  AppServices services;
  SdkRun sdk;
};

// Each stage object of the content check plays on its own engine, set up
// as a headless run of `config` on its content.
Velmora::Autoplay::RunStarter HeadlessRunsOf(const RunConfig& config) {
  // The configuration is captured by value because ValidateContent passes a temporary. The
  // returned handle hides the type but still destroys a ValidationRun; it has to be dropped before
  // its engine, since the services' destructor can take a frame hook off that engine.
  return [config](engine::Engine& engine) -> std::shared_ptr<void> {
    SetUpAsVelmora(engine, config.run);
    auto run = std::make_shared<ValidationRun>(engine, config);
    (void)RegisterScenes(engine, config.scenes, /*headless=*/true);
    return run;
  };
}

RunConfig ValidationConfig(const std::string& contentDir) {
  RunConfig config;
  config.run.headless = true;
  config.run.contentDir = contentDir;
  return config;
}

}  // namespace

std::vector<std::string> StageObjectsToValidate(const std::string& contentDir) {
  std::vector<std::string> names;
  // The inner function takes no engine or directory, so it is called while the scratch engine for
  // this content is up; the names are copied out and stay valid after it.
  WithScratchEngine(ValidationConfig(contentDir).run,
                    [&](engine::Engine&) { names = Velmora::Autoplay::StageObjectsToValidate(); });
  return names;
}

int ValidateContent(const std::function<void(const std::string&)>& out, uint64_t seed,
                    const std::vector<std::string>& only, std::vector<Velmora::Autoplay::ValidationResult>* results,
                    const std::string& contentDir) {
  return Velmora::Autoplay::ValidateContent(out, seed, only.empty() ? StageObjectsToValidate(contentDir) : only,
                                            results, HeadlessRunsOf(ValidationConfig(contentDir)));
}

int ValidateAndReportContent(const std::function<void(const std::string&)>& out, uint64_t seed,
                             const std::vector<std::string>& only, const std::string& contentDir) {
  const RunConfig config = ValidationConfig(contentDir);
  const std::vector<std::string> stageObjects = only.empty() ? StageObjectsToValidate(contentDir) : only;
  return Velmora::Autoplay::ValidateAndReportContent(out, seed, stageObjects, ContentDirOf(config.run),
                                                     HeadlessRunsOf(config));
}

int RunValidateContent(const RunConfig& config, const RunLog& log) {
  const platform::RunOptions& options = config.run;
  if (const std::string broken = BrokenContentFor(config); !broken.empty()) {
    log.Tell(broken);
    log.Tell("validated: the content has faults; no stage object was played");
    return 1;
  }
  // The stage objects the content's own tables name.
  const std::vector<std::string> stageObjects = StageObjectsToValidate(options.contentDir);
  // On a terminal one line tells how far the check has come; each stage
  // object's result is printed above it.
  Progress progress(static_cast<int>(stageObjects.size()), Progress::StdoutIsTerminal(), log);
  int checked = 0;
  // A result line is known by what follows its first colon and blank: "X: NOT clearable ..."
  // counts one, while a line with neither wording is printed but not counted. The lengths 12 and
  // 16 are those of the two texts with their blanks, so text and length change together.
  auto print = [&](const std::string& line) {
    const size_t colon = line.find(": ");
    if (colon != std::string::npos && line.compare(colon, 12, ": clearable ") == 0) ++checked;
    if (colon != std::string::npos && line.compare(colon, 16, ": NOT clearable ") == 0) ++checked;
    // The count is also the index of the next object, which holds while results come in list
    // order. With 3 objects, the third result makes it 3, past the end, so the label is left
    // empty.
    progress.Update(checked, checked < static_cast<int>(stageObjects.size()) ? stageObjects[checked] : "");
    progress.Print(line);
  };
  progress.Update(0, stageObjects.empty() ? std::string() : stageObjects.front());
  // Every stage object starts a game of its own, and each start warns of the
  // same things; they are in the log file, and the check's own lines say
  // what a designer needs. Asked for with --log-level, they are shown.
  if (!options.logLevel && options.logFile != "-") engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  return Velmora::Autoplay::ValidateAndReportContent(print, options.seed.value_or(0x5eed), stageObjects,
                                                     ContentDirOf(options), HeadlessRunsOf(config));
}

int RunAutoplayHeadless(const RunConfig& config, const RunLog& log, std::chrono::steady_clock::time_point processStart,
                        RunSummary* summary) {
  const platform::RunOptions& options = config.run;
  HeadlessRun run(config);
  engine::Engine& engine = run.engine();
  platform::FrameStats stats;
  stats.set_startupMs(
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart).count());
  // The stage in play each frame, for the densest stages' figures, and the
  // reload of each stage change.
  BenchWatch watch(engine, stats);
  const Velmora::Autoplay::BotOptions bot = BotOptionsFor(config.autoplay);
  Progress progress(bot.stages, Progress::StdoutIsTerminal(), log);
  int finished = 0;
  std::string playingName;  // the stage object under way, for the progress line
  // Called for each frame, so the label is built only when a terminal shows it. The name is
  // remembered between frames and cleared when a stage finishes, so until the next one starts the
  // label is just "stage 4".
  auto onFrame = [&](double ms) {
    stats.AddFrame(ms, 0.0);
    if (progress.interactive()) {
      Velmora::GameMaster* master = Velmora::GameMaster::IsInstantiated() ? Velmora::GameMaster::Instance() : nullptr;
      if (master && master->StartFlag && master->Stage()) playingName = master->Stage()->gameObject().name();
      progress.Update(finished, "stage " + std::to_string(finished + 1) +
                                    (playingName.empty() ? std::string() : " (" + playingName + ")"));
    }
    if (options.bench) watch.AfterFrame();
  };
  int cleared = 0;
  auto printStage = [&](const std::string& line) {
    // rfind with position 0 tests the start of the line. "stage 3 cleared: ..." raises both
    // counters, and so does a skipped stage; a stage that ended otherwise raises `finished` alone.
    if (line.rfind("stage ", 0) == 0) {
      ++finished;
      playingName.clear();
      if (line.find(" cleared: ") != std::string::npos || line.find(" skipped: ") != std::string::npos) ++cleared;
    }
    progress.Print(line);
  };
  int code = Velmora::Autoplay::PlayStages(engine, bot, printStage, onFrame);
  if (summary != nullptr) {
    summary->stagesAsked = bot.stages;
    summary->stagesCleared = cleared;
    summary->gameSeconds = engine.time().time;
    if (Velmora::GameMaster::IsInstantiated()) summary->coins = Velmora::GameMaster::Instance()->Coin();
  }
  // The report comes before the test of `code`, so a failed run still gets its figures. A report
  // that cannot be written turns 0 into 1 but leaves another exit code as it was.
  if (options.bench &&
      !ReportBench(
          engine, stats, &watch, [&](const std::string& line) { progress.Print(line); }, config.bench) &&
      code == 0)
    code = 1;
  return code;
}

struct WindowAutoplay::State {
  engine::Engine* engine = nullptr;
  std::unique_ptr<Velmora::Autoplay::AutoplayBot> bot;
  int stagesAsked = 0;
  int hook = 0;
};

WindowAutoplay::WindowAutoplay(engine::Engine& engine, const AutoplayChoice& choice, const RunLog& log)
    : state_(std::make_unique<State>()) {
  state_->engine = &engine;
  state_->bot = std::make_unique<Velmora::Autoplay::AutoplayBot>(engine, BotOptionsFor(choice));
  state_->stagesAsked = choice.stages;
  state_->bot->onStage = [&log](const Velmora::Autoplay::StageRecord& r) {
    // BotOptionsFor leaves the timeout alone, so the default read here is the one the bot was
    // given.
    log.Tell(Velmora::Autoplay::AutoplayBot::Line(r, Velmora::Autoplay::BotOptions{}.stageTimeoutSeconds));
  };
  // Events pushed at the end of a frame are read at the start of the next.
  State* s = state_.get();
  state_->hook = engine.AddFrameHook(engine::FramePhase::EndOfFrame, [s] {
    // One hook does both halves: it settles the frame just ended, then prepares the next. A
    // finished bot prepares nothing more.
    s->bot->AfterFrame();
    if (s->bot->Finished()) {
      if (!s->engine->application().quitRequested()) s->engine->application().Quit();
      return;
    }
    s->bot->BeforeFrame();
  });
}

// The hook holds a bare pointer to the state, so it is removed before the state goes, and the
// engine has to be alive here.
WindowAutoplay::~WindowAutoplay() { state_->engine->RemoveFrameHook(state_->hook); }

bool WindowAutoplay::Failed() const { return state_->bot->Failed(); }

// The cleared count comes from the bot itself, not from printed lines as in the headless run;
// `coins` keeps its earlier value when there is no GameMaster.
void WindowAutoplay::Summarize(RunSummary& summary) const {
  summary.stagesAsked = state_->stagesAsked;
  summary.stagesCleared = state_->bot->ClearedStages();
  if (Velmora::GameMaster::IsInstantiated()) summary.coins = Velmora::GameMaster::Instance()->Coin();
}

}  // namespace velmora_app
