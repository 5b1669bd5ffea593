// The frame walk of the tween runtime: each tween waits out its delay,
// starts, runs its loops and is painted; the fast path for a started tween
// in the middle of a loop, the full path for everything else.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenKinds.h"
#include "engine/tween/TweenRuntime.h"

namespace engine::tween_detail {

// --- The frame walk ------------------------------------------------------------------

namespace {

// Flags of a tween the walk runs on its fast path: alive, walked by the
// frame (not fresh, not nested), playing, started and without side data to
// run. A restarted tween that waits out its delay again carries kSlow, so
// no tween here has a delay left.
constexpr uint8_t kTweenFastMask = kAlive | kFresh | kNested | kPlaying | kStarted | kSlow;
constexpr uint8_t kTweenFastFlags = kAlive | kPlaying | kStarted;

// One frame of a tween on the fast path, in the middle of a loop: false
// when the step reaches the loop's end, which the full path handles.
inline bool StepMidLoop(Hot& h, uint8_t flags, float step, Object* target) {
  const float elapsed = h.elapsed + step;
  if (!(elapsed < h.duration - TweenManager::kTimeEpsilon)) return false;
  h.elapsed = elapsed;
  float t = elapsed / h.duration;
  if (flags & kBackward) t = 1 - t;
  const float e = ease::Evaluate(h.ease, t);
  if (h.kind == Kind::Float || h.kind == Kind::Int) {
    // The setter may add tweens and move the pool: it gets a copy of its context.
    ErasedCtx ctx;
    std::memcpy(ctx.bytes, h.f.ctx, sizeof ctx.bytes);
    h.f.invoke(ctx, h.f.from + h.f.change * e);
  } else {
    OpsOf(h.kind).apply(h, target, e);
  }
  return true;
}

}  // namespace

void TweenRuntime::Update(float dt, float unscaledDt) {
  constexpr uint8_t kWalkMask = kAlive | kFresh | kNested;
  BeginBusy();
  const uint32_t n = static_cast<uint32_t>(hot_.size());
  for (uint32_t i = 0; i < n; ++i) {
    Hot& h = hot_[i];
    const uint8_t flags = h.flags;
    // The common case first, with one test of the flags: a started tween
    // without a target in the middle of a loop.
    if ((flags & kTweenFastMask) == kTweenFastFlags && h.targetSlot == 0) {
      if (StepMidLoop(h, flags, (flags & kRealtime) ? unscaledDt : dt, nullptr)) continue;
      Advance(i, (flags & kRealtime) ? unscaledDt : dt);
      continue;
    }
    if ((flags & kWalkMask) != kAlive) continue;
    Object* target = nullptr;
    if (h.targetSlot) {
      // Paused ones too: a tween dies with its target either way.
      target = ObjectRegistry::Resolve(h.targetSlot, h.targetGeneration);
      if (!target) {
        Kill(i, false);
        continue;
      }
    }
    if (!(flags & kPlaying)) continue;
    const float step = (flags & kRealtime) ? unscaledDt : dt;
    if ((flags & kTweenFastMask) == kTweenFastFlags && StepMidLoop(h, flags, step, target)) continue;
    Advance(i, step);
  }
  EndBusy();
}

void TweenRuntime::Advance(uint32_t i, float step) {
  {
    Hot& h = hot_[i];
    if (h.delay > 0) {
      float left = h.delay - step;
      if (left > TweenManager::kTimeEpsilon) {
        h.delay = left;
        return;
      }
      h.delay = 0;
      step = left < 0 ? -left : 0;
    }
  }
  if (!(hot_[i].flags & kStarted) && !Start(i)) return;
  const Hot& h = hot_[i];
  int loop = meta_[i].completedLoops;
  const double d = h.duration;
  double elapsed = static_cast<double>(h.elapsed) + step;
  bool done = false;
  if (d <= kTimeEps) {
    done = true;
    elapsed = d;
    if (h.loops > 0) loop = h.loops - 1;
  } else if (elapsed >= d - kTimeEps) {
    double crossed = std::floor((elapsed + kTimeEps) / d);
    if (h.loops >= 0 && loop + crossed >= h.loops) {
      done = true;
      loop = h.loops - 1;
      elapsed = d;
    } else {
      loop += static_cast<int>(crossed);
      elapsed = std::max(0.0, elapsed - crossed * d);
    }
  }
  if (!MoveTo(i, loop, static_cast<float>(elapsed))) return;
  if (done) Finish(i);
}

// --- Starting ---------------------------------------------------------------------------

bool TweenRuntime::Start(uint32_t i) {
  hot_[i].flags |= kStarted;
  CaptureStart(i);
  if (!Alive(i)) return false;
  Fire(i, &Extra::onStart);
  return Continue(i);
}

void TweenRuntime::CaptureStart(uint32_t i) {
  Object* target = TargetOf(hot_[i]);
  if (hot_[i].targetSlot && !target) {
    Kill(i, false);
    return;
  }
  if (OpsOf(hot_[i].kind).captureStart(*this, i, dynamic_cast<Transform*>(target))) return;
  Log::Error("A transform tween was given a target that is not a Transform; the tween is killed");
  Kill(i, false);
}

// --- Loops and painting -------------------------------------------------------------------

bool TweenRuntime::MoveTo(uint32_t i, int loop, float pos) {
  const uint32_t epoch = meta_[i].epoch;
  int current = meta_[i].completedLoops;
  if (loop > current) {
    if (!Render(i, current, hot_[i].duration)) return false;
    int k = current;
    while (k < loop) {
      ++k;
      meta_[i].completedLoops = k;
      Fire(i, &Extra::onStepComplete);
      if (!Still(i, epoch)) return false;
      if (loop - k > 1) {
        // Many whole loops in one step: only the last is shown.
        k = loop - 1;
        meta_[i].completedLoops = k;
      }
      BeginLoop(i, k);
      if (k < loop && !Render(i, k, hot_[i].duration)) return false;
    }
  } else if (loop < current) {
    meta_[i].completedLoops = loop;
    BeginLoop(i, loop);
  }
  hot_[i].elapsed = pos;
  return Render(i, loop, pos) && Still(i, epoch);
}

void TweenRuntime::BeginLoop(uint32_t i, int loop) {
  const bool yoyo = meta_[i].loopType == LoopType::Yoyo;
  if (yoyo && (loop & 1)) {
    hot_[i].flags |= kBackward;
  } else {
    hot_[i].flags &= static_cast<uint8_t>(~kBackward);
  }
  if (!yoyo && hot_[i].kind == Kind::Sequence) Rewind(i);
}

bool TweenRuntime::Render(uint32_t i, int loop, float pos) {
  const uint32_t epoch = meta_[i].epoch;
  if (!Paint(i, loop, pos)) return false;
  if (hot_[i].flags & kSlow) {
    Extra* x = ExtraOf(i);
    if (x && x->onUpdate) {
      Fire(i, &Extra::onUpdate);
      return Still(i, epoch);
    }
  }
  return true;
}

bool TweenRuntime::Paint(uint32_t i, int loop, float pos) {
  const Hot& h = hot_[i];
  const float d = h.duration;
  const bool backward = meta_[i].loopType == LoopType::Yoyo && (loop & 1);
  if (h.kind == Kind::Sequence) {
    double tl = backward ? d - pos : pos;
    if (h.ease != Ease::Linear && d > 0) tl = d * EaseValue(i, static_cast<float>(tl / d));
    return Sweep(i, tl);
  }
  if (h.kind == Kind::Call) return true;
  Object* target = TargetOf(h);
  if (h.targetSlot && !target) {
    Kill(i, false);
    return false;
  }
  float t = d > 0 ? std::clamp(pos / d, 0.0f, 1.0f) : 1.0f;
  if (backward) t = 1 - t;
  OpsOf(h.kind).applySlow(*this, i, target, t);
  return Continue(i);
}

void TweenRuntime::Finish(uint32_t i) {
  meta_[i].complete = true;
  Fire(i, &Extra::onStepComplete);  // the last loop ends too
  if (!Alive(i) || !meta_[i].complete) return;
  Fire(i, &Extra::onComplete);
  if (!Alive(i) || (hot_[i].flags & kNested)) return;
  if (meta_[i].autoKill) {
    Kill(i, false);
  } else {
    hot_[i].flags &= static_cast<uint8_t>(~kPlaying);
  }
}

// --- Helpers of the walk ---------------------------------------------------------------------

float TweenRuntime::EaseValue(uint32_t i, float t) {
  Ease e = hot_[i].ease;
  if (e == Ease::Custom) {
    Extra* x = ExtraOf(i);
    return x && x->customEase ? x->customEase(t) : t;
  }
  return ease::Evaluate(e, t);
}

void TweenRuntime::Fire(uint32_t i, std::function<void()> Extra::*which) {
  Extra* x = ExtraOf(i);
  if (!x || !(x->*which)) return;
  // Side data is freed only when the busy scope ends, so the callback stays
  // valid while it runs even if it kills its own tween.
  (x->*which)();
}

uint32_t TweenRuntime::RootOf(uint32_t i) const {
  while (meta_[i].parent != kNone) i = meta_[i].parent;
  return i;
}

bool TweenRuntime::Continue(uint32_t i) const {
  if (!(hot_[i].flags & kAlive)) return false;
  uint32_t root = RootOf(i);
  if (!(hot_[root].flags & kAlive)) return false;
  return forcing_ > 0 || (hot_[root].flags & kPlaying);
}

bool TweenRuntime::Still(uint32_t i, uint32_t epoch) const { return meta_[i].epoch == epoch && Continue(i); }

double TweenRuntime::TotalDuration(uint32_t i) const {
  const Hot& h = hot_[i];
  return static_cast<double>(h.duration) * std::max(1, h.loops);
}

}  // namespace engine::tween_detail
