#pragma once
// AutoplayBot: plays the game through the real input path. Before each frame
// it decides what the one pointer does and pushes the events into the
// engine's input: taps on the start button and on the clear screen's and the
// reveals' buttons (found in the UI tree), and drags that bring the current
// tool onto the targets (their places read from the scene and projected to
// the screen with the main camera). It never moves a tool or a target
// itself. It keeps a record of every stage it plays.
//
//   AutoplayBot bot(engine, {});
//   while (!bot.Finished()) { bot.BeforeFrame(); engine.Step(1.0 / 60); bot.AfterFrame(); }
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "game/autoplay/ShopBot.h"
#include "game/core/GameTypes.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Velmora {

class Earpick;
class GameMaster;
class Stage;
struct ScreenRect;

namespace Autoplay {

struct BotOptions {
  /// Stages to clear before the bot is finished (0: no limit).
  int stages = 0;
  /// Accept rewarded offers (tripling, roulette, VIP, a skip now and then).
  bool acceptAds = false;
  /// With acceptAds: game seconds between the bot's rewarded ads, counted
  /// from the start of the run. A player who watches a rewarded ad is spared
  /// interstitials for a while, so a bot that takes every offer never meets
  /// one; this one takes offers now and then, as players do.
  double rewardedGapSeconds = 90;
  /// With acceptAds, where nobody taps an ad screen (headless): the run's
  /// first rewarded ad is watched to its end; of each `leaveRewardedEarlyOneIn`
  /// after it, one is left before its reward (which one follows the run's
  /// seed), the others are watched to the end; 0: every one is watched.
  int leaveRewardedEarlyOneIn = 3;
  /// Game seconds a stage may take (retries included) before the run fails.
  double stageTimeoutSeconds = 180;
  /// Pointer speed in pixels per second of game time (at any frame rate).
  float dragSpeed = 1320;
  /// Spend the coins between stages (ShopBot) before pressing start.
  bool shop = false;
  /// Play clumsily: in a step whose tool hurts warts, drag it over a wart
  /// again and again until the patient's patience runs out, then press
  /// retry. Such a stage ends when the retry has brought it back (it counts
  /// towards `stages` and is not a failure of the run); stages in which no
  /// wrong tool meets a wart are played well.
  bool clumsy = false;
};

/// One stage as the bot played it.
struct StageRecord {
  int number = 0;      ///< 1 for the first stage of the run
  int level = 0;       ///< the game's level when the stage began
  int tools = 0;       ///< tool steps played (every ear of a group)
  int coins = 0;       ///< coins gained
  double seconds = 0;  ///< game time from its first load to the next stage's load
  bool cleared = false;
  bool skipped = false;
  /// The clumsy bot failed it on purpose and the retry brought it back.
  bool retried = false;
  std::string stageObject;         ///< the (first) stage object played
  std::string retriedStageObject;  ///< with `retried`: the stage object loaded by the retry
  /// What was left when it was not cleared: "Drill step: 2 katakuso".
  std::string left;
};

class AutoplayBot {
 public:
  AutoplayBot(engine::Engine& engine, BotOptions options);

  /// Decides this frame's pointer events (call before the engine's Step).
  void BeforeFrame();
  /// Notes what the frame did (call after the Step).
  void AfterFrame();

  /// The asked-for stages are cleared, or one failed.
  [[nodiscard]] bool Finished() const {
    return failed_ || (options_.stages > 0 && cleared_ + retried_ >= options_.stages);
  }
  [[nodiscard]] bool Failed() const { return failed_; }
  [[nodiscard]] const std::vector<StageRecord>& Records() const { return records_; }
  [[nodiscard]] int ClearedStages() const { return cleared_; }

  /// Called with each finished stage's record (cleared, or the failure).
  std::function<void(const StageRecord&)> onStage;

  /// The line for a record: "stage 3 cleared: level 3, tools 2, coins +40,
  /// 21.5 s", for a failure "stage 3 not cleared in 180 s: level 3, ...",
  /// for a clumsy fail "stage 3 failed and retried: level 3 (Stage03), ...".
  [[nodiscard]] static std::string Line(const StageRecord& record, double timeoutSeconds);
  /// Whether the bot of `options` watches the run's rewarded ad number
  /// `rewardedIndex` (0 for the first) to its end, or leaves it early.
  [[nodiscard]] static bool WatchesRewardedToEnd(const BotOptions& options, uint64_t seed, int rewardedIndex);
  /// What is left of the current step of `stage`: "Drill step: 2 katakuso".
  [[nodiscard]] static std::string Leftover(const Stage& stage);

 private:
  enum class Phase { Idle, Tapping, Dragging, Regrip };

  void BeginStage(GameMaster& gm);
  void FinishStage(bool cleared);
  /// The drag toward the nearest target (AutoplaySteering.cpp).
  void Steer(GameMaster& gm, Earpick& earpick);
  struct SteerFrame;
  /// The targets left to touch and the warts not to touch.
  static void CollectTouchables(const Stage& stage, SteerFrame& f);
  /// Where the tool's contact point will be after the coming frame.
  static void LocateContact(const Earpick& earpick, SteerFrame& f);
  engine::GameObject* ChooseGoal(const SteerFrame& f);
  /// The cursor's place that turns the laser or the spray toward `goal`.
  static engine::Vector2 TurnCursor(const SteerFrame& f, const engine::GameObject& goal, engine::Vector2 cursor);
  /// The cursor's place that brings a touching tool to `goal`.
  static engine::Vector2 DragCursor(const SteerFrame& f, const engine::GameObject& goal);
  /// Moves the finger toward `wanted`, inside the drag rectangle, by at most
  /// one frame's drag step.
  void DragFingerToward(engine::Vector2 wanted, engine::Vector2 cursor, const ScreenRect& rect);
  /// The tags of the targets of a step of `type`.
  static std::vector<std::string_view> TagsFor(StageType type);
  /// The clumsy bot's steering: over a wart and off it again while the
  /// step's tool hurts warts. False when there is no wart to hurt.
  bool SteerClumsy(GameMaster& gm, Earpick& earpick);
  /// The clumsy bot's part of AfterFrame: notes the fail, and ends the
  /// stage once the retry has loaded it again.
  void NoteClumsyFail(GameMaster* gm, bool loaded);
  /// A full-screen ad is up: the bot waits for its close button and taps
  /// it, and does nothing else meanwhile.
  bool AdScreenUp();
  bool TakesRewardedOffers() const;
  /// Taps the best button on screen; during play only the skip.
  bool TapUi(bool playing);
  void Tap(engine::Vector2 at);
  void Release();
  /// Moves the held finger by `delta` (re-gripping at the centre when it
  /// would leave the screen).
  void MoveFinger(engine::Vector2 delta);
  [[nodiscard]] double Now() const;
  /// How far the finger may move before the coming frame: the last frame's
  /// time at the drag speed (a long frame moves no further than one of 1/30 s).
  [[nodiscard]] float DragStep() const;

  engine::Engine& engine_;
  BotOptions options_;
  std::vector<StageRecord> records_;
  StageRecord current_;
  bool inStage_ = false;
  bool failed_ = false;
  int cleared_ = 0;
  int lastLoad_ = -1;
  int lastStageNum_ = 0;
  int coinsAtStart_ = 0;
  double stageStart_ = 0;
  bool sawClear_ = false;
  bool skipping_ = false;
  std::set<std::string> stepsSeen_;

  Phase phase_ = Phase::Idle;
  engine::Vector2 finger_{0};
  bool held_ = false;
  double lastTap_ = -10;
  double lastRewardTap_ = 0;  ///< when the bot last tapped a rewarded offer
  double nextLook_ = 0;
  std::string lastTapName_;
  engine::Ref<engine::GameObject> goal_;
  double goalSince_ = 0;
  /// A target given up on for a while (it could not be reached).
  engine::Ref<engine::GameObject> shunned_;
  ShopBot shop_;
  engine::Ref<engine::GameObject> adScreens_[2];
  double nextAdLook_ = 0;
  // Clumsy play.
  int retried_ = 0;
  bool clumsyFailed_ = false;  ///< this stage failed; waiting for the retry's load
  bool clumsyReloaded_ = false;
  bool clumsyAway_ = false;  ///< moving off the wart before the next touch
  double clumsySince_ = 0;
  engine::Vector3 clumsyHome_{0};  ///< where the tool was when it went for the wart
  bool clumsyHomeSet_ = false;
};

}  // namespace Autoplay
}  // namespace Velmora
