// Controls of the tween runtime: kill, complete and restart one tween, and
// the same for every tween of a target at once.
#include "engine/scene/Object.h"
#include "engine/tween/TweenRuntime.h"

namespace engine::tween_detail {

// --- One tween ---------------------------------------------------------------------

void TweenRuntime::Kill(uint32_t i, bool complete) {
  if (!Alive(i)) return;
  BeginBusy();
  // Nested tweens skip this step because Complete refuses them.
  if (complete && !meta_[i].complete && !(hot_[i].flags & kNested)) Complete(i, false);
  // Complete may leave the tween dead, so it is checked again; otherwise live_ would drop twice
  // for one tween.
  if (Alive(i)) {
    // The flags go before onKill fires, so a Kill of the same tween from inside that callback
    // returns at once.
    hot_[i].flags &= static_cast<uint8_t>(~(kAlive | kPlaying));
    --live_;
    Fire(i, &Extra::onKill);
    if (hot_[i].kind == Kind::Sequence) {
      Extra* x = ExtraOf(i);
      for (size_t k = 0; k < x->items.size(); ++k) {
        const SequenceItem& item = x->items[k];
        // The generation check skips a child whose slot now holds another tween. Children are
        // killed without completing, after the sequence's own onKill.
        if (item.index != kNone && Valid({item.index, item.generation})) Kill(item.index, false);
      }
    }
    pendingRelease_.push_back(i);
  }
  EndBusy();
}

void TweenRuntime::Complete(uint32_t i, bool withCallbacks) {
  if (!Alive(i) || meta_[i].complete || (hot_[i].flags & kNested)) return;
  BeginBusy();
  ++forcing_;
  ++meta_[i].epoch;
  hot_[i].delay = 0;
  // A tween that never started has no start value to compute its end from, so Start runs first.
  bool ok = (hot_[i].flags & kStarted) || Start(i);
  if (ok && Alive(i)) {
    Extra* x = hot_[i].kind == Kind::Sequence ? ExtraOf(i) : nullptr;
    if (x) x->quietCallbacks = !withCallbacks;
    // Loops count from zero: 3 loops give a last index of 2. An endless tween (negative loops)
    // ends at the loop it is in.
    int last = hot_[i].loops < 0 ? meta_[i].completedLoops : hot_[i].loops - 1;
    ok = MoveTo(i, last, hot_[i].duration);
    // MoveTo can run user setters that kill the tween, so x is touched again only while it is
    // alive.
    if (x && Alive(i)) x->quietCallbacks = false;
  }
  --forcing_;
  if (ok && Alive(i)) Finish(i);
  EndBusy();
}

void TweenRuntime::Restart(uint32_t i) {
  if (!Alive(i) || (hot_[i].flags & kNested)) return;
  BeginBusy();
  ++meta_[i].epoch;
  if (hot_[i].flags & kStarted) RewindTween(i);
  // Set after the rewind, so a tween restarted halfway waits its whole start delay, not what was
  // left of it.
  hot_[i].delay = meta_[i].startDelay;
  // A started tween waits out its delay again: the frame walk's fast path
  // takes started tweens as past their delay, so this one leaves it.
  if ((hot_[i].flags & kStarted) && hot_[i].delay > 0) hot_[i].flags |= kSlow;
  hot_[i].flags |= kPlaying;
  EndBusy();
}

// --- Many at once --------------------------------------------------------------------

int TweenRuntime::KillTarget(const Object& target, bool complete) {
  int count = 0;
  BeginBusy();
  // The size is read on each pass, since callbacks run by Kill may add tweens and grow the pool.
  for (uint32_t i = 0; i < hot_.size(); ++i) {
    const Hot& h = hot_[i];
    // Slot and generation must both match, so an object that later takes over the slot is not hit.
    // Nested tweens are included, unlike in the other loops here.
    if (!(h.flags & kAlive) || h.targetSlot != target.slot() || h.targetGeneration != target.generation()) continue;
    Kill(i, complete);
    ++count;
  }
  EndBusy();
  return count;
}

int TweenRuntime::KillAll(bool complete) {
  int count = 0;
  BeginBusy();
  for (uint32_t i = 0; i < hot_.size(); ++i) {
    if ((hot_[i].flags & (kAlive | kNested)) != kAlive) continue;
    Kill(i, complete);
    // Children killed along with their sequence are not counted: a sequence of three adds one.
    ++count;
  }
  EndBusy();
  return count;
}

int TweenRuntime::PauseTarget(const Object& target) {
  int count = 0;
  for (Hot& h : hot_) {
    if ((h.flags & (kAlive | kNested)) != kAlive || h.targetSlot != target.slot() ||
        h.targetGeneration != target.generation())
      continue;
    h.flags &= static_cast<uint8_t>(~kPlaying);
    ++count;
  }
  return count;
}

int TweenRuntime::PlayTarget(const Object& target) {
  int count = 0;
  for (uint32_t i = 0; i < hot_.size(); ++i) {
    Hot& h = hot_[i];
    // Completed tweens are passed over, so this cannot set a finished one playing.
    if ((h.flags & (kAlive | kNested)) != kAlive || h.targetSlot != target.slot() ||
        h.targetGeneration != target.generation() || meta_[i].complete)
      continue;
    h.flags |= kPlaying;
    ++count;
  }
  return count;
}

int TweenRuntime::CompleteTarget(const Object& target) {
  int count = 0;
  BeginBusy();
  for (uint32_t i = 0; i < hot_.size(); ++i) {
    const Hot& h = hot_[i];
    if ((h.flags & (kAlive | kNested)) != kAlive || h.targetSlot != target.slot() ||
        h.targetGeneration != target.generation())
      continue;
    Complete(i, false);
    ++count;
  }
  EndBusy();
  return count;
}

}  // namespace engine::tween_detail
