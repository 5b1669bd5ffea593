#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

// Index
//   1. Pool: serials, slots, side data, busy scopes
//   2. Making tweens
//   3. The frame walk
//   4. Starting, moving, painting
//   5. Sequences: timeline sweep, rewind, building
//   6. Kill, complete, restart, many at once
//   7. Shakes and paths

namespace engine {
namespace {

constexpr double kEps = TweenManager::kTimeEpsilon;

std::vector<std::pair<uint32_t, TweenManager*>>& LiveManagers() {
  static std::vector<std::pair<uint32_t, TweenManager*>> managers;
  return managers;
}
uint32_t gNextSerial = 1;

Vector3 Vec3(const float* f) { return {f[0], f[1], f[2]}; }

// Uniform Catmull-Rom between p1 and p2.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
  float u2 = u * u;
  float u3 = u2 * u;
  return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

Vector3 RandomDirection(Random& random) {
  for (int tries = 0; tries < 16; ++tries) {
    Vector3 v(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    float len = glm::length(v);
    if (len > 1e-3f && len <= 1.0f) return v / len;
  }
  return math::Up();
}

}  // namespace

// --- 1. Pool -------------------------------------------------------------------

TweenManager::TweenManager(Engine& engine) : engine_(engine), serial_(gNextSerial++) {
  LiveManagers().push_back({serial_, this});
}

TweenManager::~TweenManager() {
  Clear();
  auto& live = LiveManagers();
  live.erase(std::remove_if(live.begin(), live.end(), [this](const auto& e) { return e.second == this; }), live.end());
}

TweenManager* TweenManager::FromSerial(uint32_t serial) {
  for (auto& [s, m] : LiveManagers())
    if (s == serial) return m;
  return nullptr;
}

void TweenManager::Reserve(size_t count) {
  hot_.reserve(count);
  meta_.reserve(count);
  freeSlots_.reserve(count);
  pendingRelease_.reserve(count);
}

uint32_t TweenManager::Allocate(Kind kind, float duration) {
  uint32_t i;
  if (!freeSlots_.empty()) {
    i = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    i = static_cast<uint32_t>(hot_.size());
    hot_.emplace_back();
    meta_.emplace_back();
  }
  // Field by field: building a temporary and copying it stalls on
  // store forwarding, and this runs once per tween made.
  Hot& h = hot_[i];
  h.elapsed = 0;
  h.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
  h.delay = 0;
  h.targetSlot = 0;
  h.targetGeneration = 0;
  h.loops = 1;
  h.flags = kAlive | kPlaying;
  h.ease = defaultEase_;
  h.kind = kind;
  h.axes = 7;
  std::memset(&h.v, 0, sizeof h.v);
  if (busy_ > 0) {
    h.flags |= kFresh;
    fresh_.push_back(i);
  }
  Meta& m = meta_[i];
  m.extra = kNone;
  m.parent = kNone;
  m.completedLoops = 0;
  m.startDelay = 0;
  m.getter = nullptr;
  m.loopType = LoopType::Restart;
  m.relative = false;
  m.autoKill = true;
  m.complete = false;
  m.fromGiven = false;
  ++live_;
  return i;
}

TweenManager::Extra& TweenManager::EnsureExtra(uint32_t i, bool slow) {
  if (slow) hot_[i].flags |= kSlow;
  Meta& m = meta_[i];
  if (m.extra == kNone) {
    if (!freeExtras_.empty()) {
      m.extra = freeExtras_.back();
      freeExtras_.pop_back();
    } else {
      m.extra = static_cast<uint32_t>(extras_.size());
      extras_.emplace_back();
    }
  }
  return extras_[m.extra];
}

void TweenManager::SetTarget(uint32_t i, const Object* target) {
  hot_[i].targetSlot = target ? target->slot() : 0;
  hot_[i].targetGeneration = target ? target->generation() : 0;
}

Object* TweenManager::TargetOf(const Hot& h) const {
  return h.targetSlot ? ObjectRegistry::Resolve(h.targetSlot, h.targetGeneration) : nullptr;
}

void TweenManager::Release(uint32_t i) {
  Hot& h = hot_[i];
  h.flags = 0;
  if (++h.generation == 0) h.generation = 1;
  Meta& m = meta_[i];
  if (m.extra != kNone) {
    Extra& x = extras_[m.extra];
    x.onStart = nullptr;
    x.onUpdate = nullptr;
    x.onStepComplete = nullptr;
    x.onComplete = nullptr;
    x.onKill = nullptr;
    x.customEase = nullptr;
    x.setterBox.reset();
    x.getterBox.reset();
    x.setVector = nullptr;
    x.getVector = nullptr;
    x.points.clear();
    x.lengths.clear();
    x.items.clear();
    x.lastStart = 0;
    x.prevPosition = -1;
    x.prevItem = 0;
    x.sorted = true;
    x.quietCallbacks = false;
    freeExtras_.push_back(m.extra);
  }
  m.extra = kNone;
  m.parent = kNone;
  freeSlots_.push_back(i);
}

void TweenManager::EndBusy() {
  if (--busy_ > 0) return;
  for (uint32_t i : fresh_) hot_[i].flags &= static_cast<uint8_t>(~kFresh);
  fresh_.clear();
  for (uint32_t i : pendingRelease_) Release(i);
  pendingRelease_.clear();
}

void TweenManager::Clear() {
  // Generations move on, so handles from before the clear stay dead. Free
  // slots are stacked so that new tweens fill the pool from the front.
  for (uint32_t i : pendingRelease_) hot_[i].flags |= kAlive;
  pendingRelease_.clear();
  fresh_.clear();
  freeSlots_.clear();
  for (uint32_t i = static_cast<uint32_t>(hot_.size()); i-- > 0;) {
    if (hot_[i].flags & kAlive) {
      Release(i);
    } else {
      freeSlots_.push_back(i);
    }
  }
  live_ = 0;
}

// --- 2. Making tweens ------------------------------------------------------------

Tween TweenManager::MakeFloat(Kind kind, float duration, tween_detail::ErasedFn setter,
                              tween_detail::ErasedFn* getter, float from, float end) {
  uint32_t i = Allocate(kind, duration);
  Hot& h = hot_[i];
  h.f.invoke = reinterpret_cast<tween_detail::SetFn>(setter.invoke);
  std::memcpy(h.f.ctx, setter.ctx, sizeof h.f.ctx);
  h.f.from = from;
  h.f.change = end;
  Meta& m = meta_[i];
  if (getter) {
    m.getter = reinterpret_cast<tween_detail::GetFn>(getter->invoke);
    std::memcpy(m.getterCtx, getter->ctx, sizeof m.getterCtx);
  } else {
    m.fromGiven = true;
  }
  if (setter.box || (getter && getter->box)) {
    Extra& x = EnsureExtra(i, false);
    x.setterBox = std::move(setter.box);
    if (getter) x.getterBox = std::move(getter->box);
  }
  return Handle(i);
}

Tween TweenManager::MakeVector(int size, float duration, std::function<void(const float*)> set,
                               std::function<void(float*)> get, const float* end) {
  uint32_t i = Allocate(Kind::Vector, duration);
  hot_[i].axes = static_cast<uint8_t>(size);
  for (int c = 0; c < 4; ++c) hot_[i].v.change[c] = end[c];
  Extra& x = EnsureExtra(i, true);
  x.setVector = std::move(set);
  x.getVector = std::move(get);
  return Handle(i);
}

Tween TweenManager::Move(Transform& t, const Vector3& to, float duration, Space space, uint8_t axes) {
  uint32_t i = Allocate(space == Space::World ? Kind::Position : Kind::LocalPosition, duration);
  SetTarget(i, &t);
  Hot& h = hot_[i];
  h.axes = axes & 7;
  for (int c = 0; c < 3; ++c) h.v.change[c] = to[c];
  return Handle(i);
}

Tween TweenManager::Rotate(Transform& t, const Vector3& euler, float duration, Space space, RotateMode mode) {
  Kind kind;
  if (mode == RotateMode::FastBeyond360) {
    kind = space == Space::World ? Kind::EulerRotation : Kind::LocalEulerRotation;
  } else {
    kind = space == Space::World ? Kind::Rotation : Kind::LocalRotation;
  }
  uint32_t i = Allocate(kind, duration);
  SetTarget(i, &t);
  Hot& h = hot_[i];
  h.axes = 1;  // the end is given as Euler angles
  for (int c = 0; c < 3; ++c) h.v.change[c] = euler[c];
  return Handle(i);
}

Tween TweenManager::RotateQuaternion(Transform& t, const Quaternion& to, float duration, Space space) {
  uint32_t i = Allocate(space == Space::World ? Kind::Rotation : Kind::LocalRotation, duration);
  SetTarget(i, &t);
  Hot& h = hot_[i];
  h.axes = 0;  // the end is given as a rotation
  h.q.to = glm::normalize(to);
  return Handle(i);
}

Tween TweenManager::Scale(Transform& t, const Vector3& to, float duration, uint8_t axes) {
  uint32_t i = Allocate(Kind::LocalScale, duration);
  SetTarget(i, &t);
  Hot& h = hot_[i];
  h.axes = axes & 7;
  for (int c = 0; c < 3; ++c) h.v.change[c] = to[c];
  return Handle(i);
}

Tween TweenManager::ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato,
                                  float randomness, bool snapping, bool fadeOut) {
  uint32_t i = Allocate(Kind::Shake, duration);
  SetTarget(i, &t);
  Extra& x = EnsureExtra(i, true);
  x.shakeStrength = strength;
  x.vibrato = std::max(1, vibrato);
  x.randomness = std::clamp(randomness, 0.0f, 180.0f);
  x.snapping = snapping;
  x.fadeOut = fadeOut;
  return Handle(i);
}

Tween TweenManager::Path(Transform& t, std::vector<Vector3> points, float duration, Space space,
                         const PathOptions& options) {
  uint32_t i = Allocate(space == Space::World ? Kind::Path : Kind::LocalPath, duration);
  SetTarget(i, &t);
  Extra& x = EnsureExtra(i, true);
  x.points = std::move(points);
  x.resolution = std::max(1, options.resolution);
  return Handle(i);
}

Tween TweenManager::DelayedCall(float delay, std::function<void()> callback, TimeMode time) {
  uint32_t i = Allocate(Kind::Call, delay);
  if (time == TimeMode::Real) hot_[i].flags |= kRealtime;
  hot_[i].ease = Ease::Linear;
  EnsureExtra(i, true).onComplete = std::move(callback);
  return Handle(i);
}

Sequence TweenManager::NewSequence() {
  uint32_t i = Allocate(Kind::Sequence, 0);
  hot_[i].ease = Ease::Linear;
  EnsureExtra(i, true);
  return Sequence(serial_, IdOf(i));
}

// --- 3. The frame walk -----------------------------------------------------------

void TweenManager::Update(float dt, float unscaledDt) {
  constexpr uint8_t kWalkMask = kAlive | kFresh | kNested;
  BeginBusy();
  const uint32_t n = static_cast<uint32_t>(hot_.size());
  for (uint32_t i = 0; i < n; ++i) {
    Hot& h = hot_[i];
    const uint8_t flags = h.flags;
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
    // The common case: a started tween in the middle of a loop.
    if ((flags & (kStarted | kSlow)) == kStarted && h.delay <= 0) {
      const float elapsed = h.elapsed + step;
      if (elapsed < h.duration - kTimeEpsilon) {
        h.elapsed = elapsed;
        float t = elapsed / h.duration;
        if (flags & kBackward) t = 1 - t;
        const float e = ease::Evaluate(h.ease, t);
        if (h.kind == Kind::Float || h.kind == Kind::Int) {
          // The setter may add tweens and move the pool: call a copy.
          alignas(8) unsigned char ctx[tween_detail::kInlineBytes];
          std::memcpy(ctx, h.f.ctx, sizeof ctx);
          h.f.invoke(ctx, h.f.from + h.f.change * e);
        } else {
          Apply(h, target, e);
        }
        continue;
      }
    }
    Advance(i, step);
  }
  EndBusy();
}

void TweenManager::Advance(uint32_t i, float step) {
  {
    Hot& h = hot_[i];
    if (h.delay > 0) {
      float left = h.delay - step;
      if (left > kTimeEpsilon) {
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
  if (d <= kEps) {
    done = true;
    elapsed = d;
    if (h.loops > 0) loop = h.loops - 1;
  } else if (elapsed >= d - kEps) {
    double crossed = std::floor((elapsed + kEps) / d);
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

// --- 4. Starting, moving, painting ------------------------------------------------

bool TweenManager::Start(uint32_t i) {
  hot_[i].flags |= kStarted;
  CaptureStart(i);
  if (!Alive(i)) return false;
  Fire(i, &Extra::onStart);
  return Continue(i);
}

void TweenManager::CaptureStart(uint32_t i) {
  const Kind kind = hot_[i].kind;
  const bool relative = meta_[i].relative;
  Object* target = TargetOf(hot_[i]);
  if (hot_[i].targetSlot && !target) {
    Kill(i, false);
    return;
  }
  auto* tr = dynamic_cast<Transform*>(target);
  switch (kind) {
    case Kind::Float:
    case Kind::Int: {
      float from = hot_[i].f.from;
      if (!meta_[i].fromGiven) {
        alignas(8) unsigned char ctx[tween_detail::kInlineBytes];
        std::memcpy(ctx, meta_[i].getterCtx, sizeof ctx);
        from = meta_[i].getter(ctx);  // user code: slots may move
      }
      Hot& h = hot_[i];
      float end = h.f.change;
      h.f.from = from;
      h.f.change = relative ? end : end - from;
      return;
    }
    case Kind::Vector: {
      float current[4] = {0, 0, 0, 0};
      Extra* x = ExtraOf(i);
      if (x->getVector) x->getVector(current);
      Hot& h = hot_[i];
      for (int c = 0; c < 4; ++c) {
        float end = h.v.change[c];
        h.v.from[c] = current[c];
        h.v.change[c] = c < h.axes ? (relative ? end : end - current[c]) : 0;
      }
      return;
    }
    case Kind::Position:
    case Kind::LocalPosition:
    case Kind::LocalScale: {
      if (!tr) break;
      Vector3 current = kind == Kind::Position        ? tr->position()
                        : kind == Kind::LocalPosition ? tr->localPosition()
                                                      : tr->localScale();
      Hot& h = hot_[i];
      for (int c = 0; c < 3; ++c) {
        float end = h.v.change[c];
        h.v.from[c] = current[c];
        h.v.change[c] = (h.axes >> c) & 1 ? (relative ? end : end - current[c]) : 0;
      }
      return;
    }
    case Kind::Rotation:
    case Kind::LocalRotation: {
      if (!tr) break;
      Hot& h = hot_[i];
      const bool world = kind == Kind::Rotation;
      if (h.axes == 1 && relative) {
        // "Turn by" Euler angles: run the angles, so whole turns count.
        h.kind = world ? Kind::EulerRotation : Kind::LocalEulerRotation;
        Vector3 from = world ? tr->eulerAngles() : tr->localEulerAngles();
        for (int c = 0; c < 3; ++c) h.v.from[c] = from[c];
        return;
      }
      Quaternion from = world ? tr->rotation() : tr->localRotation();
      Quaternion to = h.axes == 1 ? math::Euler(Vec3(h.v.change)) : h.q.to;
      if (relative) to = from * to;
      h.q.from = from;
      h.q.to = glm::dot(from, to) < 0 ? -to : to;  // the short way round
      return;
    }
    case Kind::EulerRotation:
    case Kind::LocalEulerRotation: {
      if (!tr) break;
      Hot& h = hot_[i];
      Vector3 from = kind == Kind::EulerRotation ? tr->eulerAngles() : tr->localEulerAngles();
      for (int c = 0; c < 3; ++c) {
        float end = h.v.change[c];
        h.v.from[c] = from[c];
        h.v.change[c] = relative ? end : end - from[c];
      }
      return;
    }
    case Kind::Shake: {
      if (!tr) break;
      Vector3 from = tr->localPosition();
      for (int c = 0; c < 3; ++c) hot_[i].v.from[c] = from[c];
      BuildShake(i);
      return;
    }
    case Kind::Path:
    case Kind::LocalPath: {
      if (!tr) break;
      Extra* x = ExtraOf(i);
      Vector3 from = kind == Kind::Path ? tr->position() : tr->localPosition();
      if (relative)
        for (Vector3& p : x->points) p += from;
      x->points.insert(x->points.begin(), from);
      BuildPath(i);
      return;
    }
    case Kind::Call:
      return;
    case Kind::Sequence: {
      Extra* x = ExtraOf(i);
      if (!x->sorted) {
        std::stable_sort(x->items.begin(), x->items.end(),
                         [](const SequenceItem& a, const SequenceItem& b) { return a.start < b.start; });
        x->sorted = true;
      }
      x->prevPosition = -1;
      x->prevItem = 0;
      return;
    }
  }
  // A transform tween whose target is not a Transform.
  Log::Error("A transform tween was given a target that is not a Transform; the tween is killed");
  Kill(i, false);
}

bool TweenManager::MoveTo(uint32_t i, int loop, float pos) {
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

void TweenManager::BeginLoop(uint32_t i, int loop) {
  const bool yoyo = meta_[i].loopType == LoopType::Yoyo;
  if (yoyo && (loop & 1)) {
    hot_[i].flags |= kBackward;
  } else {
    hot_[i].flags &= static_cast<uint8_t>(~kBackward);
  }
  if (!yoyo && hot_[i].kind == Kind::Sequence) Rewind(i);
}

bool TweenManager::Render(uint32_t i, int loop, float pos) {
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

bool TweenManager::Paint(uint32_t i, int loop, float pos) {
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
  ApplySlow(i, target, t);
  return Continue(i);
}

void TweenManager::Apply(const Hot& h, Object* target, float e) {
  switch (h.kind) {
    case Kind::Float:
    case Kind::Int: {
      // The setter may add tweens and move the pool: call a copy.
      alignas(8) unsigned char ctx[tween_detail::kInlineBytes];
      std::memcpy(ctx, h.f.ctx, sizeof ctx);
      h.f.invoke(ctx, h.f.from + h.f.change * e);
      return;
    }
    case Kind::Position:
    case Kind::LocalPosition:
    case Kind::LocalScale: {
      auto* tr = static_cast<Transform*>(target);
      Vector3 v(h.v.from[0] + h.v.change[0] * e, h.v.from[1] + h.v.change[1] * e, h.v.from[2] + h.v.change[2] * e);
      if (h.kind == Kind::LocalScale) {
        if (h.axes != 7) {
          Vector3 cur = tr->localScale();
          for (int c = 0; c < 3; ++c)
            if (!((h.axes >> c) & 1)) v[c] = cur[c];
        }
        tr->set_localScale(v);
      } else if (h.kind == Kind::LocalPosition) {
        if (h.axes != 7) {
          Vector3 cur = tr->localPosition();
          for (int c = 0; c < 3; ++c)
            if (!((h.axes >> c) & 1)) v[c] = cur[c];
        }
        tr->set_localPosition(v);
      } else {
        if (h.axes != 7) {
          Vector3 cur = tr->position();
          for (int c = 0; c < 3; ++c)
            if (!((h.axes >> c) & 1)) v[c] = cur[c];
        }
        tr->set_position(v);
      }
      return;
    }
    case Kind::Rotation:
    case Kind::LocalRotation: {
      auto* tr = static_cast<Transform*>(target);
      Quaternion q = glm::normalize(glm::slerp(h.q.from, h.q.to, e));
      if (h.kind == Kind::Rotation) {
        tr->set_rotation(q);
      } else {
        tr->set_localRotation(q);
      }
      return;
    }
    case Kind::EulerRotation:
    case Kind::LocalEulerRotation: {
      auto* tr = static_cast<Transform*>(target);
      Vector3 v(h.v.from[0] + h.v.change[0] * e, h.v.from[1] + h.v.change[1] * e, h.v.from[2] + h.v.change[2] * e);
      if (h.kind == Kind::EulerRotation) {
        tr->set_eulerAngles(v);
      } else {
        tr->set_localEulerAngles(v);
      }
      return;
    }
    case Kind::Vector:
    case Kind::Shake:
    case Kind::Path:
    case Kind::LocalPath:
    case Kind::Call:
    case Kind::Sequence:
      return;  // painted by ApplySlow
  }
}

void TweenManager::ApplySlow(uint32_t i, Object* target, float t) {
  // A custom ease is user code that may add tweens and move the pool, so the
  // slot is read only after it ran.
  switch (hot_[i].kind) {
    case Kind::Vector: {
      float e = EaseValue(i, t);
      const Hot& h = hot_[i];
      float out[4];
      for (int c = 0; c < 4; ++c) out[c] = h.v.from[c] + h.v.change[c] * e;
      Extra* x = ExtraOf(i);
      if (x->setVector) x->setVector(out);
      return;
    }
    case Kind::Shake: {
      Extra* x = ExtraOf(i);
      auto* tr = static_cast<Transform*>(target);
      const int n = static_cast<int>(x->points.size());
      if (n == 0 || !tr) return;
      float segment = t * n;
      int k = std::min(n - 1, static_cast<int>(segment));
      float e = EaseValue(i, std::clamp(segment - k, 0.0f, 1.0f));
      Vector3 a = k == 0 ? Vector3(0) : x->points[k - 1];
      Vector3 b = x->points[k];
      Vector3 offset = a + (b - a) * e;
      if (x->snapping) offset = glm::round(offset);
      tr->set_localPosition(Vec3(hot_[i].v.from) + offset);
      return;
    }
    case Kind::Path:
    case Kind::LocalPath: {
      auto* tr = static_cast<Transform*>(target);
      if (!tr) return;
      float e = std::clamp(EaseValue(i, t), 0.0f, 1.0f);
      Vector3 p = PathPoint(*ExtraOf(i), e);
      if (hot_[i].kind == Kind::Path) {
        tr->set_position(p);
      } else {
        tr->set_localPosition(p);
      }
      return;
    }
    case Kind::Call:
    case Kind::Sequence:
      return;
    default: {
      float e = EaseValue(i, t);
      Apply(hot_[i], target, e);
      return;
    }
  }
}

float TweenManager::EaseValue(uint32_t i, float t) {
  Ease e = hot_[i].ease;
  if (e == Ease::Custom) {
    Extra* x = ExtraOf(i);
    return x && x->customEase ? x->customEase(t) : t;
  }
  return ease::Evaluate(e, t);
}

void TweenManager::Fire(uint32_t i, std::function<void()> Extra::*which) {
  Extra* x = ExtraOf(i);
  if (!x || !(x->*which)) return;
  // Side data is freed only when the busy scope ends, so the callback stays
  // valid while it runs even if it kills its own tween.
  (x->*which)();
}

uint32_t TweenManager::RootOf(uint32_t i) const {
  while (meta_[i].parent != kNone) i = meta_[i].parent;
  return i;
}

bool TweenManager::Continue(uint32_t i) const {
  if (!(hot_[i].flags & kAlive)) return false;
  uint32_t root = RootOf(i);
  if (!(hot_[root].flags & kAlive)) return false;
  return forcing_ > 0 || (hot_[root].flags & kPlaying);
}

bool TweenManager::Still(uint32_t i, uint32_t epoch) const { return meta_[i].epoch == epoch && Continue(i); }

double TweenManager::TotalDuration(uint32_t i) const {
  const Hot& h = hot_[i];
  return static_cast<double>(h.duration) * std::max(1, h.loops);
}

void TweenManager::Finish(uint32_t i) {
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

// --- 5. Sequences --------------------------------------------------------------------

bool TweenManager::Sweep(uint32_t s, double to) {
  const uint32_t epoch = meta_[s].epoch;
  Extra* x = ExtraOf(s);
  const double from = x->prevPosition;
  const uint32_t fromItem = x->prevItem;
  const uint32_t n = static_cast<uint32_t>(x->items.size());
  if (to >= from) {
    for (uint32_t k = 0; k < n; ++k) {
      SequenceItem& item = x->items[k];
      if (item.start > to + kEps) break;  // sorted: nothing later is reached
      if (item.index == kNone) {
        bool ahead = item.start > from + kEps || (item.start >= from - kEps && k >= fromItem);
        if (!ahead || x->quietCallbacks || !item.callback) continue;
        // Should the callback pause or kill the sequence, the walk stops
        // right after it and goes on from there.
        x->prevPosition = item.start;
        x->prevItem = k + 1;
        item.callback();
        if (!Still(s, epoch)) return false;
        continue;
      }
      if (item.end < from - kEps) continue;  // done before this sweep
      if (!Valid({item.index, item.generation})) continue;
      bool went = GotoChild(item.index, to - item.start);
      if (meta_[s].epoch != epoch) return false;
      if (!went && !Continue(s)) {
        x->prevPosition = item.start;
        x->prevItem = k;
        return false;
      }
    }
    x->prevItem = n;
  } else {
    for (uint32_t k = n; k-- > 0;) {
      SequenceItem& item = x->items[k];
      if (item.start > from + kEps) continue;  // not reached yet from this side
      if (item.index == kNone) {
        bool passed = item.start < from - kEps && item.start >= to - kEps;
        if (!passed || x->quietCallbacks || !item.callback) continue;
        x->prevPosition = item.start;
        x->prevItem = 0;
        item.callback();
        if (!Still(s, epoch)) return false;
        continue;
      }
      if (item.end < to - kEps) continue;  // untouched by this sweep
      if (!Valid({item.index, item.generation})) continue;
      bool went = GotoChild(item.index, std::max(0.0, to - item.start));
      if (meta_[s].epoch != epoch) return false;
      if (!went && !Continue(s)) {
        x->prevPosition = item.start;
        x->prevItem = 0;
        return false;
      }
    }
    x->prevItem = 0;
  }
  x->prevPosition = to;
  return true;
}

bool TweenManager::GotoChild(uint32_t c, double local) {
  if (hot_[c].targetSlot && !TargetOf(hot_[c])) {
    Kill(c, false);
    return false;
  }
  if (!(hot_[c].flags & kStarted) && !Start(c)) return false;
  const double d = hot_[c].duration;
  const double total = TotalDuration(c);
  local = std::max(0.0, local);
  if (local >= total - kEps) {
    if (meta_[c].complete) return true;  // already there
    int last = std::max(1, hot_[c].loops) - 1;
    if (!MoveTo(c, last, static_cast<float>(d))) return false;
    Finish(c);
    return Continue(c);
  }
  meta_[c].complete = false;
  int loop = d > 0 ? static_cast<int>(local / d) : 0;
  double pos = local - loop * d;
  return MoveTo(c, loop, static_cast<float>(pos));
}

void TweenManager::RewindTween(uint32_t i) {
  if (!(hot_[i].flags & kStarted)) return;
  meta_[i].completedLoops = 0;
  meta_[i].complete = false;
  hot_[i].elapsed = 0;
  hot_[i].flags &= static_cast<uint8_t>(~kBackward);
  if (hot_[i].kind == Kind::Sequence) {
    Rewind(i);
  } else {
    Object* target = TargetOf(hot_[i]);
    if (!hot_[i].targetSlot || target) ApplySlow(i, target, 0);
  }
}

void TweenManager::Rewind(uint32_t s) {
  Extra* x = ExtraOf(s);
  for (uint32_t k = static_cast<uint32_t>(x->items.size()); k-- > 0;) {
    const SequenceItem& item = x->items[k];
    if (item.index != kNone && Valid({item.index, item.generation})) RewindTween(item.index);
  }
  x->prevPosition = -1;
  x->prevItem = 0;
}

bool TweenManager::SequenceEditable(uint32_t s, const char* what) const {
  if (hot_[s].flags & kStarted) {
    Log::Error(std::string("Sequence.") + what + ": the sequence has started; steps can only be added before");
    return false;
  }
  return true;
}

bool TweenManager::Nestable(uint32_t s, uint32_t c) const {
  if (c == s) return false;
  if (hot_[c].flags & (kStarted | kNested)) return false;
  for (uint32_t p = s; p != kNone; p = meta_[p].parent)
    if (p == c) return false;
  return true;
}

bool TweenManager::SequenceInsert(uint32_t s, double at, const Tween& child) {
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

bool TweenManager::SequencePrepend(uint32_t s, const Tween& child) {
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

void TweenManager::SequenceInsertCallback(uint32_t s, double at, std::function<void()> cb) {
  Extra& x = *ExtraOf(s);
  at = std::max(0.0, at);
  if (!x.items.empty() && at < x.items.back().start) x.sorted = false;
  x.items.push_back({kNone, 0, at, at, std::move(cb)});
  hot_[s].duration = static_cast<float>(std::max<double>(hot_[s].duration, at));
}

void TweenManager::SequenceShift(uint32_t s, double by) {
  Extra& x = *ExtraOf(s);
  for (SequenceItem& item : x.items) {
    item.start += by;
    item.end += by;
  }
  x.lastStart += by;
  hot_[s].duration = static_cast<float>(hot_[s].duration + by);
}

// --- 6. Kill, complete, restart, many at once ----------------------------------------

void TweenManager::Kill(uint32_t i, bool complete) {
  if (!Alive(i)) return;
  BeginBusy();
  if (complete && !meta_[i].complete && !(hot_[i].flags & kNested)) Complete(i, false);
  if (Alive(i)) {
    hot_[i].flags &= static_cast<uint8_t>(~(kAlive | kPlaying));
    --live_;
    Fire(i, &Extra::onKill);
    if (hot_[i].kind == Kind::Sequence) {
      Extra* x = ExtraOf(i);
      for (size_t k = 0; k < x->items.size(); ++k) {
        const SequenceItem& item = x->items[k];
        if (item.index != kNone && Valid({item.index, item.generation})) Kill(item.index, false);
      }
    }
    pendingRelease_.push_back(i);
  }
  EndBusy();
}

void TweenManager::Complete(uint32_t i, bool withCallbacks) {
  if (!Alive(i) || meta_[i].complete || (hot_[i].flags & kNested)) return;
  BeginBusy();
  ++forcing_;
  ++meta_[i].epoch;
  hot_[i].delay = 0;
  bool ok = (hot_[i].flags & kStarted) || Start(i);
  if (ok && Alive(i)) {
    Extra* x = hot_[i].kind == Kind::Sequence ? ExtraOf(i) : nullptr;
    if (x) x->quietCallbacks = !withCallbacks;
    int last = hot_[i].loops < 0 ? meta_[i].completedLoops : hot_[i].loops - 1;
    ok = MoveTo(i, last, hot_[i].duration);
    if (x && Alive(i)) x->quietCallbacks = false;
  }
  --forcing_;
  if (ok && Alive(i)) Finish(i);
  EndBusy();
}

void TweenManager::Restart(uint32_t i) {
  if (!Alive(i) || (hot_[i].flags & kNested)) return;
  BeginBusy();
  ++meta_[i].epoch;
  if (hot_[i].flags & kStarted) RewindTween(i);
  hot_[i].delay = meta_[i].startDelay;
  hot_[i].flags |= kPlaying;
  EndBusy();
}

int TweenManager::KillTarget(const Object& target, bool complete) {
  int count = 0;
  BeginBusy();
  for (uint32_t i = 0; i < hot_.size(); ++i) {
    const Hot& h = hot_[i];
    if (!(h.flags & kAlive) || h.targetSlot != target.slot() || h.targetGeneration != target.generation()) continue;
    Kill(i, complete);
    ++count;
  }
  EndBusy();
  return count;
}

int TweenManager::KillAll(bool complete) {
  int count = 0;
  BeginBusy();
  for (uint32_t i = 0; i < hot_.size(); ++i) {
    if ((hot_[i].flags & (kAlive | kNested)) != kAlive) continue;
    Kill(i, complete);
    ++count;
  }
  EndBusy();
  return count;
}

int TweenManager::PauseTarget(const Object& target) {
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

int TweenManager::PlayTarget(const Object& target) {
  int count = 0;
  for (uint32_t i = 0; i < hot_.size(); ++i) {
    Hot& h = hot_[i];
    if ((h.flags & (kAlive | kNested)) != kAlive || h.targetSlot != target.slot() ||
        h.targetGeneration != target.generation() || meta_[i].complete)
      continue;
    h.flags |= kPlaying;
    ++count;
  }
  return count;
}

int TweenManager::CompleteTarget(const Object& target) {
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

// --- 7. Shakes and paths ---------------------------------------------------------------

void TweenManager::BuildShake(uint32_t i) {
  Extra& x = *ExtraOf(i);
  Random& random = engine_.random();
  const int n = std::max(2, static_cast<int>(x.vibrato * hot_[i].duration));
  x.points.resize(n);
  Vector3 dir = RandomDirection(random);
  for (int k = 0; k < n - 1; ++k) {
    float strength = x.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(n - 1) : 1.0f;
    x.points[k] = dir * x.shakeStrength * strength;
    // The next offset heads back across the start, turned by up to
    // `randomness` degrees about a random axis square to this one.
    Vector3 axis = glm::cross(dir, RandomDirection(random));
    if (glm::length(axis) < 1e-4f) axis = glm::cross(dir, std::abs(dir.y) < 0.9f ? math::Up() : math::Right());
    float angle = random.Range(-x.randomness, x.randomness);
    dir = glm::normalize(math::AngleAxis(angle, axis) * -dir);
  }
  x.points[n - 1] = Vector3(0);
}

void TweenManager::BuildPath(uint32_t i) {
  Extra& x = *ExtraOf(i);
  const auto& p = x.points;
  const int segments = static_cast<int>(p.size()) - 1;
  x.lengths.clear();
  x.lengths.push_back(0);
  if (segments <= 0) return;
  float total = 0;
  Vector3 last = p[0];
  for (int j = 0; j < segments; ++j) {
    Vector3 c0 = j == 0 ? 2.0f * p[0] - p[1] : p[j - 1];
    Vector3 c3 = j + 2 > segments ? 2.0f * p[segments] - p[segments - 1] : p[j + 2];
    for (int r = 1; r <= x.resolution; ++r) {
      Vector3 q = CatmullRom(c0, p[j], p[j + 1], c3, static_cast<float>(r) / x.resolution);
      total += glm::length(q - last);
      x.lengths.push_back(total);
      last = q;
    }
  }
}

Vector3 TweenManager::PathPoint(const Extra& x, float fraction) const {
  const auto& p = x.points;
  if (p.empty()) return Vector3(0);
  const int segments = static_cast<int>(p.size()) - 1;
  if (segments <= 0) return p[0];
  const float total = x.lengths.back();
  if (total <= 0) return fraction >= 1 ? p.back() : p[0];
  if (fraction >= 1) return p.back();
  float s = fraction * total;
  auto it = std::upper_bound(x.lengths.begin(), x.lengths.end(), s);
  int sample = std::clamp(static_cast<int>(it - x.lengths.begin()) - 1, 0, static_cast<int>(x.lengths.size()) - 2);
  float span = x.lengths[sample + 1] - x.lengths[sample];
  float frac = span > 0 ? (s - x.lengths[sample]) / span : 0;
  float u = (static_cast<float>(sample) + frac) / x.resolution;
  int j = std::min(segments - 1, static_cast<int>(u));
  float lu = std::clamp(u - j, 0.0f, 1.0f);
  Vector3 c0 = j == 0 ? 2.0f * p[0] - p[1] : p[j - 1];
  Vector3 c3 = j + 2 > segments ? 2.0f * p[segments] - p[segments - 1] : p[j + 2];
  return CatmullRom(c0, p[j], p[j + 1], c3, lu);
}

}  // namespace engine
