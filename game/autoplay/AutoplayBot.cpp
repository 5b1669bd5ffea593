/*
 * Drives the game one frame at a time: BeforeFrame pushes pointer events into the engine's input,
 * and AfterFrame reads the outcome from the game master, the scene load count and the encrypted
 * store. BeginStage opens a record, and FinishStage closes it when a load finds a new saved stage
 * number, when the timeout passes or when a failed clumsy stage has been loaded again. Both halves
 * share the pointer state: held_ marks a drag in progress, finger_ is its last place, and phase_
 * spreads a press and its release over separate frames.
 */
#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameMaster.h"
#include "game/core/Stage.h"
#include "game/tools/Earpick.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace Velmora::Autoplay {

namespace {

using engine::GameObject;
using engine::Vector2;

std::string Fixed1(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

}  // namespace

AutoplayBot::AutoplayBot(engine::Engine& engine, BotOptions options) : engine_(engine), options_(options) {}

double AutoplayBot::Now() const { return engine_.time().unscaledTime; }

// At the default 1320 pixels per second a 1/60 s frame gives 22 pixels, and a 0.1 s frame is
// capped at 1/30 s and gives 44. When no frame time is known yet, 1/60 s is assumed, so the step
// is not zero.
float AutoplayBot::DragStep() const {
  const float last = engine_.time().unscaledDeltaTime;
  const float seconds = last > 0 ? std::min(last, 1.0f / 30) : 1.0f / 60;
  return options_.dragSpeed * seconds;
}

std::vector<std::string_view> AutoplayBot::TagsFor(StageType type) {
  switch (type) {
    case StageType::Cotton: return {Tags::Prokuso};
    case StageType::Laser: return {Tags::Ibo};
    case StageType::Cutter: return {Tags::Earhair};
    case StageType::Drill: return {Tags::Katakuso};
    case StageType::BugTweezers: return {Tags::Worm, Tags::Spider};
    case StageType::Disinfect: return {Tags::Pimple};
    case StageType::Pick:
    case StageType::None:
    case StageType::Coin: return {};
  }
  return {};
}

// ---- Records -----------------------------------------------------------------------

std::string AutoplayBot::Leftover(const Stage& stage) {
  const StageType type = stage.StageType();
  std::string out = std::string(ToString(type)) + " step:";
  bool any = false;
  for (std::string_view tag : TagsFor(type)) {
    // Hidden ones too: before the start the stage keeps its targets hidden.
    int n = 0;
    // Objects already waiting to be destroyed still sit in the tree, so they are left out of the
    // count.
    stage.gameObject().VisitTree(true,
                                 [&](const GameObject& go) { n += go.CompareTag(tag) && !go.isPendingDestroy(); });
    if (n <= 0) continue;
    out += (any ? ", " : " ") + std::to_string(n) + " " + std::string(tag);
    any = true;
  }
  if (!any) out += " nothing left, the step did not end";
  return out;
}

std::string AutoplayBot::Line(const StageRecord& r, double timeoutSeconds) {
  const std::string tail = "level " + std::to_string(r.level) + ", tools " + std::to_string(r.tools) + ", coins +" +
                           std::to_string(r.coins) + ", " + Fixed1(r.seconds) + " s";
  if (r.cleared) return "stage " + std::to_string(r.number) + (r.skipped ? " skipped: " : " cleared: ") + tail;
  if (r.retried)
    return "stage " + std::to_string(r.number) + " failed and retried: level " + std::to_string(r.level) + " (" +
           r.stageObject + "), the retry button loaded " + r.retriedStageObject + ", coins +" +
           std::to_string(r.coins) + ", " + Fixed1(r.seconds) + " s";
  return "stage " + std::to_string(r.number) + " not cleared in " + Fixed1(timeoutSeconds) + " s: level " +
         std::to_string(r.level) + " (" + r.stageObject + "), left: " + r.left;
}

void AutoplayBot::BeginStage(GameMaster& gm) {
  current_ = StageRecord{};
  current_.number = static_cast<int>(records_.size()) + 1;
  current_.level = gm.Level();
  coinsAtStart_ = gm.CoinNum();
  lastStageNum_ = gm.StageNum();
  stageStart_ = Now();
  stepsSeen_.clear();
  sawClear_ = false;
  skipping_ = false;
  clumsyFailed_ = clumsyReloaded_ = clumsyAway_ = clumsyHomeSet_ = false;
  inStage_ = true;
  goal_ = nullptr;
}

// Closes the current record and counts it exactly once, as cleared, retried or failed. A failure
// sets failed_, which ends the run, so a retried stage needs current_.retried set before this
// call.
void AutoplayBot::FinishStage(bool cleared) {
  inStage_ = false;
  current_.cleared = cleared;
  current_.skipped = cleared && skipping_;
  current_.seconds = Now() - stageStart_;
  current_.tools = static_cast<int>(stepsSeen_.size());
  // The balance comes from the store, since no game master is passed in here: 120 coins at the
  // start and 160 saved now give +40. Coins spent during the stage lower the figure.
  current_.coins =
      Tidekit::IOUtility::EncryptedPrefs::LoadEncryptedInt(std::string(GameMaster::CoinNumKey), 0) - coinsAtStart_;
  records_.push_back(current_);
  if (cleared)
    ++cleared_;
  else if (current_.retried)
    ++retried_;
  else
    failed_ = true;
  if (onStage) onStage(current_);
}

void AutoplayBot::AfterFrame() {
  if (failed_) return;
  GameMaster* gm = GameMaster::IsInstantiated() ? GameMaster::Instance() : nullptr;
  const int loads = engine_.scenes().loadCount();
  // lastLoad_ starts at -1, so the first frame already counts as a load and can open the first
  // stage.
  if (loads != lastLoad_) {
    lastLoad_ = loads;
    const int saved = Tidekit::IOUtility::EncryptedPrefs::LoadEncryptedInt(std::string(GameMaster::StageNumKey), 0);
    // A load after a stage that moved the saved stage on ends it; a load
    // with the same stage number is a retry and the stage goes on.
    if (inStage_ && saved != lastStageNum_) FinishStage(true);
    // One load can end a stage and begin the next. Finished() is asked after FinishStage, so the
    // last requested stage is not followed by an empty record.
    if (!inStage_ && !Finished() && gm != nullptr) BeginStage(*gm);
    if (options_.clumsy) NoteClumsyFail(gm, true);
  } else if (options_.clumsy) {
    NoteClumsyFail(gm, false);
  }
  if (!inStage_ || gm == nullptr) return;
  if (Velmora::Stage* stage = gm->Stage()) {
    if (current_.stageObject.empty()) current_.stageObject = stage->gameObject().name();
    // The set keeps one entry per stage object and step index, so a step seen in many frames, or
    // played again after a retry, counts as one tool.
    if (gm->StartFlag) stepsSeen_.insert(stage->gameObject().name() + "#" + std::to_string(stage->StageTypeIndex));
    if (Now() - stageStart_ > options_.stageTimeoutSeconds) {
      current_.left = Leftover(*stage);
      FinishStage(false);
    }
  }
}

// ---- Input -------------------------------------------------------------------------

void AutoplayBot::Tap(Vector2 at) {
  Release();
  // Only the press is sent here; the next BeforeFrame sees Phase::Tapping and lifts the finger, so
  // the engine gets a whole frame with it down. held_ stays false, as it belongs to drags.
  engine_.input().PushDown(at);
  finger_ = at;
  phase_ = Phase::Tapping;
  lastTap_ = Now();
}

void AutoplayBot::Release() {
  if (!held_) return;
  engine_.input().PushUp(finger_);
  held_ = false;
}

// The first call only presses at the centre and drops its delta. A move that would come within 12
// pixels of an edge lifts the finger at its old place instead; the next frame leaves Regrip and
// can press at the centre again.
void AutoplayBot::MoveFinger(Vector2 delta) {
  const Vector2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  if (!held_) {
    finger_ = screen * 0.5f;
    engine_.input().PushDown(finger_);
    held_ = true;
    return;
  }
  const Vector2 next = finger_ + delta;
  const float margin = 12;
  if (next.x < margin || next.y < margin || next.x > screen.x - margin || next.y > screen.y - margin) {
    Release();
    phase_ = Phase::Regrip;
    return;
  }
  if (glm::dot(delta, delta) < 1e-4f) return;
  finger_ = next;
  engine_.input().PushMove(finger_);
}

void AutoplayBot::BeforeFrame() {
  if (Finished()) {
    Release();
    return;
  }
  if (phase_ == Phase::Tapping) {
    engine_.input().PushUp(finger_);
    phase_ = Phase::Idle;
    return;
  }
  if (phase_ == Phase::Regrip) phase_ = Phase::Idle;  // the next MoveFinger presses again
  if (AdScreenUp()) return;

  GameMaster* gm = GameMaster::IsInstantiated() ? GameMaster::Instance() : nullptr;
  if (gm == nullptr) return;
  Earpick* earpick = gm->EarPick();
  const bool playing =
      gm->StartFlag && !gm->FaildFlag && earpick != nullptr && !earpick->getFlag && !earpick->NotMoveFlag;
  if (playing) {
    // Tried only in every fifth stage (5, 10, ...) and after its first 4 seconds; if nothing was
    // tapped, steering goes on in the same frame.
    if (TakesRewardedOffers() && inStage_ && current_.number % 5 == 0 && Now() - stageStart_ > 4 && TapUi(true)) return;
    if (options_.clumsy && SteerClumsy(*gm, *earpick)) return;
    Steer(*gm, *earpick);
    return;
  }
  Release();
  if (options_.shop && shop_.Step() == ShopBot::Status::Busy) return;
  // The screens are looked over a few times a second, as a player would.
  if (Now() - lastTap_ > 0.6 && Now() >= nextLook_) {
    nextLook_ = Now() + 1.0 / 15;
    TapUi(false);
  }
}

// ---- Clumsy play ---------------------------------------------------------------------

void AutoplayBot::NoteClumsyFail(GameMaster* gm, bool loaded) {
  // Works as a latch over several frames: first the fail flag, then a load, then a stage present
  // in the game master. The flags persist because the stage may appear some frames after the load.
  if (!inStage_ || gm == nullptr) return;
  if (!clumsyFailed_) {
    clumsyFailed_ = gm->FaildFlag;
    return;
  }
  if (loaded) clumsyReloaded_ = true;  // a load that kept the stage number
  Velmora::Stage* stage = clumsyReloaded_ ? gm->Stage() : nullptr;
  if (stage == nullptr) return;
  // It is the retry when the retry screen's button brought it; anything
  // else is a failure of the run.
  current_.retried = lastTapName_ == "ButtonRetry";
  if (current_.retried)
    current_.retriedStageObject = stage->gameObject().name();
  else
    current_.left = "a reload after the fail that the retry button did not ask for";
  FinishStage(false);
  // The retry's load has already been noted by AfterFrame, so the next stage is opened here rather
  // than left to wait for another load.
  if (!Finished()) BeginStage(*gm);
}

}  // namespace Velmora::Autoplay
