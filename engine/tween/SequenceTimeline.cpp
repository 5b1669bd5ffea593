// Sequences: a timeline of child tweens and callbacks, each placed at a
// start time. Playing a sequence sweeps its timeline from the position it
// reached to the new one, moving every child it overlaps and firing every
// callback it passes, forwards or (in a yoyo loop) backwards.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenKinds.h"
#include "engine/tween/TweenRuntime.h"

namespace engine::tween_detail {

// --- The sweep -----------------------------------------------------------------------

bool TweenRuntime::Sweep(uint32_t s, double to) {
  // The direction comes from comparing the new position with the one last reached, and standing
  // still counts as forward. prevPosition takes the new value only after a full sweep. A sweep
  // that stops early has already stored where it stopped, so overwriting that here would skip the
  // rest.
  Extra* x = ExtraOf(s);
  if (!(to >= x->prevPosition ? SweepForward(s, to) : SweepBackward(s, to))) return false;
  x->prevPosition = to;
  return true;
}

// Items are walked in start order, which the early break relies on. Among callbacks at the same
// time as the old position, prevItem tells which have run: with three at 2.0 and the second
// pausing, it becomes that item's index + 1, so the next sweep from 2.0 runs only the third.
bool TweenRuntime::SweepForward(uint32_t s, double to) {
  const uint32_t epoch = meta_[s].epoch;
  Extra* x = ExtraOf(s);
  const double from = x->prevPosition;
  const uint32_t fromItem = x->prevItem;
  const uint32_t n = static_cast<uint32_t>(x->items.size());
  for (uint32_t k = 0; k < n; ++k) {
    SequenceItem& item = x->items[k];
    if (item.start > to + kTimeEps) break;  // sorted: nothing later is reached
    if (item.index == kNone) {
      bool ahead = item.start > from + kTimeEps || (item.start >= from - kTimeEps && k >= fromItem);
      if (!ahead || x->quietCallbacks || !item.callback) continue;
      // Should the callback pause or kill the sequence, the walk stops
      // right after it and goes on from there.
      x->prevPosition = item.start;
      x->prevItem = k + 1;
      item.callback();
      if (!Still(s, epoch)) return false;
      continue;
    }
    if (item.end < from - kTimeEps) continue;  // done before this sweep
    if (!Valid({item.index, item.generation})) continue;
    bool went = GotoChild(item.index, to - item.start);
    if (meta_[s].epoch != epoch) return false;
    // A child that could not go on, for instance because its target is gone, does not stop the
    // walk by itself. It stops only when Continue says the sequence must, and the place is kept
    // for the next sweep.
    if (!went && !Continue(s)) {
      x->prevPosition = item.start;
      x->prevItem = k;
      return false;
    }
  }
  x->prevItem = n;
  return true;
}

// The walk runs from the last item to the first, so when several children move one target the
// earliest writes last. Going back from 2 to 0.5 over A (0..1) and B (1..2) first puts B at its
// start, then A at its middle.
bool TweenRuntime::SweepBackward(uint32_t s, double to) {
  const uint32_t epoch = meta_[s].epoch;
  Extra* x = ExtraOf(s);
  const double from = x->prevPosition;
  const uint32_t n = static_cast<uint32_t>(x->items.size());
  for (uint32_t k = n; k-- > 0;) {
    SequenceItem& item = x->items[k];
    if (item.start > from + kTimeEps) continue;  // not reached yet from this side
    if (item.index == kNone) {
      // A callback exactly at the old position is left out, one at the new position is included:
      // from 3 to 1, those at 2 and 1 run and one at 3 does not.
      bool passed = item.start < from - kTimeEps && item.start >= to - kTimeEps;
      if (!passed || x->quietCallbacks || !item.callback) continue;
      x->prevPosition = item.start;
      x->prevItem = 0;
      item.callback();
      if (!Still(s, epoch)) return false;
      continue;
    }
    if (item.end < to - kTimeEps) continue;  // untouched by this sweep
    if (!Valid({item.index, item.generation})) continue;
    // A child that starts after the new position gets 0, which puts it back at its start value.
    bool went = GotoChild(item.index, std::max(0.0, to - item.start));
    if (meta_[s].epoch != epoch) return false;
    if (!went && !Continue(s)) {
      x->prevPosition = item.start;
      x->prevItem = 0;
      return false;
    }
  }
  x->prevItem = 0;
  return true;
}

// Places a child at a time measured from its own start, starting it on first contact. False means
// that the child was killed or could not go on.
bool TweenRuntime::GotoChild(uint32_t c, double local) {
  if (hot_[c].targetSlot && !TargetOf(hot_[c])) {
    Kill(c, false);
    return false;
  }
  if (!(hot_[c].flags & kStarted) && !Start(c)) return false;
  const double d = hot_[c].duration;
  const double total = TotalDuration(c);
  local = std::max(0.0, local);
  // The end needs its own case: with three loops of 0.5 s, 1.5 / 0.5 would give loop 3 at 0, while
  // the last loop is 2 at 0.5. A child already complete is left alone, so Finish does not run
  // again.
  if (local >= total - kTimeEps) {
    if (meta_[c].complete) return true;  // already there
    int last = std::max(1, hot_[c].loops) - 1;
    if (!MoveTo(c, last, static_cast<float>(d))) return false;
    Finish(c);
    return Continue(c);
  }
  meta_[c].complete = false;
  // With loops of 0.5 s, a local time of 1.2 gives loop 2 at 0.2.
  int loop = d > 0 ? static_cast<int>(local / d) : 0;
  double pos = local - loop * d;
  return MoveTo(c, loop, static_cast<float>(pos));
}

// --- Starting over -----------------------------------------------------------------------

bool CaptureSequence(TweenRuntime& rt, uint32_t i, Transform*) {
  Extra* x = rt.ExtraOf(i);
  // The sort is stable, so steps with equal starts keep the order in which they were added.
  if (!x->sorted) {
    std::stable_sort(x->items.begin(), x->items.end(),
                     [](const SequenceItem& a, const SequenceItem& b) { return a.start < b.start; });
    x->sorted = true;
  }
  // A position before 0 makes callbacks placed at 0 count as still ahead.
  x->prevPosition = -1;
  x->prevItem = 0;
  return true;
}

// kStarted stays set, so a later GotoChild does not call Start again. A nested sequence rewinds
// its own children in turn.
void TweenRuntime::RewindTween(uint32_t i) {
  if (!(hot_[i].flags & kStarted)) return;
  meta_[i].completedLoops = 0;
  meta_[i].complete = false;
  hot_[i].elapsed = 0;
  hot_[i].flags &= static_cast<uint8_t>(~kBackward);
  if (hot_[i].kind == Kind::Sequence) {
    Rewind(i);
  } else {
    Object* target = TargetOf(hot_[i]);
    if (!hot_[i].targetSlot || target) OpsOf(hot_[i].kind).applySlow(*this, i, target, 0);
  }
}

void TweenRuntime::Rewind(uint32_t s) {
  Extra* x = ExtraOf(s);
  for (uint32_t k = static_cast<uint32_t>(x->items.size()); k-- > 0;) {
    const SequenceItem& item = x->items[k];
    if (item.index != kNone && Valid({item.index, item.generation})) RewindTween(item.index);
  }
  x->prevPosition = -1;
  x->prevItem = 0;
}

// --- Building -----------------------------------------------------------------------------

bool TweenRuntime::SequenceEditable(uint32_t s, const char* what) const {
  if (hot_[s].flags & kStarted) {
    Log::Error(std::string("Sequence.") + what + ": the sequence has started; steps can only be added before");
    return false;
  }
  return true;
}

bool TweenRuntime::Nestable(uint32_t s, uint32_t c) const {
  if (c == s) return false;
  if (hot_[c].flags & (kStarted | kNested)) return false;
  // Climbing the parents refuses a cycle: if A already holds B, A cannot be added to B.
  for (uint32_t p = s; p != kNone; p = meta_[p].parent)
    if (p == c) return false;
  return true;
}

bool TweenRuntime::SequenceInsert(uint32_t s, double at, const Tween& child) {
  if (child.owner_ != serial_ || !Valid(child.id_)) return false;
  uint32_t c = child.id_.index;
  if (!Nestable(s, c)) {
    Log::Error("Sequence: a tween can go into one sequence only, before it starts");
    return false;
  }
  Hot& h = hot_[c];
  if (h.loops < 0) {
    Log::Warning("Sequence: an endless tween inside a sequence runs once");
    h.loops = 1;
  }
  // The delay becomes part of the place on the timeline and is then cleared, so it is not waited
  // twice: inserted at 2 with a delay of 0.5, the child starts at 2.5.
  double start = std::max(0.0, at) + h.delay;
  h.delay = 0;
  meta_[c].startDelay = 0;
  h.flags |= kNested;
  h.flags &= static_cast<uint8_t>(~kRealtime);
  meta_[c].parent = s;
  double end = start + TotalDuration(c);
  Extra& x = *ExtraOf(s);
  if (!x.items.empty() && start < x.items.back().start) x.sorted = false;
  x.items.push_back({c, h.generation, start, end, {}});
  hot_[s].duration = static_cast<float>(std::max<double>(hot_[s].duration, end));
  return true;
}

// Everything is checked before the shift, since a refused child must not leave a gap. Endless
// counts as one loop here, as in SequenceInsert.
bool TweenRuntime::SequencePrepend(uint32_t s, const Tween& child) {
  if (child.owner_ != serial_ || !Valid(child.id_) || !Nestable(s, child.id_.index)) {
    Log::Error("Sequence: a tween can go into one sequence only, before it starts");
    return false;
  }
  const Hot& h = hot_[child.id_.index];
  SequenceShift(s, h.delay + static_cast<double>(h.duration) * std::max(1, h.loops));
  SequenceInsert(s, 0, child);
  ExtraOf(s)->lastStart = 0;
  return true;
}

void TweenRuntime::SequenceInsertCallback(uint32_t s, double at, std::function<void()> cb) {
  Extra& x = *ExtraOf(s);
  at = std::max(0.0, at);
  if (!x.items.empty() && at < x.items.back().start) x.sorted = false;
  x.items.push_back({kNone, 0, at, at, std::move(cb)});
  hot_[s].duration = static_cast<float>(std::max<double>(hot_[s].duration, at));
}

// Moving every item by the same amount keeps their order, so the sorted flag stays valid.
void TweenRuntime::SequenceShift(uint32_t s, double by) {
  Extra& x = *ExtraOf(s);
  for (SequenceItem& item : x.items) {
    item.start += by;
    item.end += by;
  }
  x.lastStart += by;
  hot_[s].duration = static_cast<float>(hot_[s].duration + by);
}

}  // namespace engine::tween_detail
