// The game plays the same at any frame rate: a stage played by the autoplay
// bot through the shipped scene, at fixed and at jittered frame times (with
// a one-second stall), is cleared with the same targets removed.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/core/GameMaster.h"
#include "game/core/GameTypes.h"
#include "game/core/Stage.h"
#include "game/scene/GameScene.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/runtime/RuntimeInitializer.h"
#include "velmora/HeadlessRun.h"

namespace {

// One way of producing frame times.
struct FrameSchedule {
  const char* name;
  double minSeconds;
  double maxSeconds;
  bool stall;  ///< one frame of a whole second, ten seconds in
};

const FrameSchedule kFrameSchedules[] = {
    {"30 fps", 1.0 / 30, 1.0 / 30, false},
    {"60 fps", 1.0 / 60, 1.0 / 60, false},
    {"144 fps", 1.0 / 144, 1.0 / 144, false},
    {"jittered 30 to 144 fps with a stall", 1.0 / 144, 1.0 / 30, true},
};

// What a run came to: the bot's line for each stage (cleared, level, tool
// steps, coins; the seconds taken are cut off) and, for each stage object
// played, how many targets of each kind left it.
struct FrameTimeOutcome {
  std::vector<std::string> stages;
  bool allCleared = true;
  std::map<std::string, std::map<std::string, int>> removed;
  /// The finger's mean speed while it drags, in pixels per second of game time.
  double fingerSpeed = 0;
};

std::map<std::string, int> CountStageTargets(const Velmora::Stage& stage) {
  static constexpr std::string_view kTargetTags[] = {
      Velmora::Tags::Prokuso, Velmora::Tags::Katakuso, Velmora::Tags::Ibo,   Velmora::Tags::Earhair,
      Velmora::Tags::Worm,    Velmora::Tags::Spider,   Velmora::Tags::Pimple};
  std::map<std::string, int> counts;
  stage.gameObject().VisitTree(true, [&](const engine::GameObject& go) {
    if (go.isPendingDestroy()) return;
    for (std::string_view tag : kTargetTags)
      if (go.CompareTag(tag)) ++counts[std::string(tag)];
  });
  return counts;
}

// Plays the first `stages` stages of the game from a fresh data directory,
// stepping frames of `schedule`.
FrameTimeOutcome PlayStagesAtFrameTimes(int stages, const FrameSchedule& schedule) {
  Tidekit::ProcessStatics::ResetAll();
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.assetsDir = velmora_app::ShippedContentDir();  // the shipped content, as velmora reads it
  config.seed = 7;
  // The development flavour's ads and consent need no outside services.
  config.flavour = engine::BuildFlavour::Development;
  engine::Engine engine(config);
  Tidekit::RuntimeInitializer::InitializeBeforeSceneLoad();
  Velmora::GameScene::Register(engine);
  engine.scenes().LoadSceneNow(Velmora::GameScene::SceneName);

  Velmora::Autoplay::BotOptions options;
  options.stages = stages;
  Velmora::Autoplay::AutoplayBot bot(engine, options);
  FrameTimeOutcome outcome;
  bot.onStage = [&](const Velmora::Autoplay::StageRecord& r) {
    const std::string line = Velmora::Autoplay::AutoplayBot::Line(r, options.stageTimeoutSeconds);
    outcome.stages.push_back(r.cleared ? line.substr(0, line.rfind(", ")) : line);
    outcome.allCleared = outcome.allCleared && r.cleared;
  };

  std::mt19937 jitter(5);
  std::uniform_real_distribution<double> frameSeconds(schedule.minSeconds, schedule.maxSeconds);
  std::map<std::string, std::map<std::string, int>> atStart;
  bool stalled = false;
  bool wasHeld = false;
  engine::Vector3 lastFinger{0};
  double dragged = 0, dragSeconds = 0;
  const double budget = (options.stageTimeoutSeconds + 30) * stages;
  while (!bot.Finished() && engine.time().unscaledTime < budget) {
    double dt = frameSeconds(jitter);
    if (schedule.stall && !stalled && engine.time().unscaledTime > 10) dt = 1.0, stalled = true;
    bot.BeforeFrame();
    engine.Step(dt);
    bot.AfterFrame();
    const bool held = engine::Input::GetPointer();
    const engine::Vector3 finger = engine::Input::pointerPosition();
    if (held && wasHeld) {
      dragged += glm::length(finger - lastFinger);
      dragSeconds += engine.time().deltaTime;
    }
    wasHeld = held;
    lastFinger = finger;
    Velmora::GameMaster* gm = Velmora::GameMaster::IsInstantiated() ? Velmora::GameMaster::Instance() : nullptr;
    Velmora::Stage* stage = gm != nullptr ? gm->Stage() : nullptr;
    if (stage == nullptr || !gm->StartFlag) continue;
    const std::string& name = stage->gameObject().name();
    const std::map<std::string, int> now = CountStageTargets(*stage);
    if (!atStart.count(name)) atStart[name] = now;
    for (const auto& [tag, n] : atStart[name]) {
      auto it = now.find(tag);
      outcome.removed[name][tag] = n - (it == now.end() ? 0 : it->second);
    }
  }
  outcome.fingerSpeed = dragSeconds > 0 ? dragged / dragSeconds : 0;
  Tidekit::ProcessStatics::ResetAll();
  engine.Shutdown();
  Tidekit::ProcessStatics::ResetAll();
  return outcome;
}

class FrameTimeE2E : public ::testing::Test {
 protected:
  FrameTimeE2E() { engine::Log::UseConsole(false); }
  ~FrameTimeE2E() override { engine::Log::UseConsole(true); }
};

// The first five stages bring the swab, the cutter and the laser.
TEST_F(FrameTimeE2E, TheFirstStagesPlayTheSameAtAnyFrameRate) {
  std::vector<FrameTimeOutcome> outcomes;
  for (const FrameSchedule& schedule : kFrameSchedules) {
    outcomes.push_back(PlayStagesAtFrameTimes(5, schedule));
    const FrameTimeOutcome& o = outcomes.back();
    EXPECT_TRUE(o.allCleared) << schedule.name << ": " << (o.stages.empty() ? "" : o.stages.back());
    EXPECT_EQ(o.stages.size(), 5u) << schedule.name;
    for (const auto& [stage, removed] : o.removed)
      for (const auto& [tag, n] : removed) EXPECT_GT(n, 0) << schedule.name << ": " << stage << " " << tag;
  }
  for (size_t i = 1; i < outcomes.size(); ++i) {
    EXPECT_EQ(outcomes[i].stages, outcomes[0].stages) << kFrameSchedules[i].name;
    EXPECT_EQ(outcomes[i].removed, outcomes[0].removed) << kFrameSchedules[i].name;
    // The bot's finger moves at the same pace in game time.
    EXPECT_NEAR(outcomes[i].fingerSpeed, outcomes[1].fingerSpeed, 0.25 * outcomes[1].fingerSpeed)
        << kFrameSchedules[i].name;
  }
}

}  // namespace
