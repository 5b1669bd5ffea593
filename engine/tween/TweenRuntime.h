#pragma once
// TweenRuntime: the private side of TweenManager, for the files of
// engine/tween only. It holds the slot pool and the layout of a slot, and
// everything that runs on them. Its member functions are defined by topic:
//
//   TweenPool.cpp         slots, side data, busy scopes
//   TweenPlayback.cpp     the frame walk: delays, starting, loops, painting
//   SequenceTimeline.cpp  a sequence's steps on one timeline
//   TweenControls.cpp     kill, complete, restart, many at once
//
// What differs between kinds of tween sits in the table of TweenKinds.h.
// The handles (Tween.cpp), the manager and the kind operations all work on
// the slots directly, so the data is public.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenErasure.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Engine;
class Object;

namespace tween_detail {

/// Seconds within which a time counts as reaching a boundary.
inline constexpr double kTimeEps = TweenManager::kTimeEpsilon;

/// What a slot animates, and so which operations of TweenKinds.h run it.
enum class Kind : uint8_t {
  Float,
  Int,
  Vector,
  Position,
  LocalPosition,
  Rotation,
  LocalRotation,
  EulerRotation,
  LocalEulerRotation,
  LocalScale,
  Shake,
  Path,
  LocalPath,
  Call,
  Sequence,
};
inline constexpr size_t kKindCount = static_cast<size_t>(Kind::Sequence) + 1;

// Flags of a slot (Hot::flags).
inline constexpr uint8_t kAlive = 1 << 0;
inline constexpr uint8_t kPlaying = 1 << 1;
inline constexpr uint8_t kStarted = 1 << 2;
inline constexpr uint8_t kRealtime = 1 << 3;
inline constexpr uint8_t kFresh = 1 << 4;   // made during this walk: waits for the next frame
inline constexpr uint8_t kNested = 1 << 5;  // run by its sequence, not by the frame walk
inline constexpr uint8_t kSlow =
    1 << 6;  // needs the full path every frame (OnUpdate, custom ease, kind data, a delay after Restart)
inline constexpr uint8_t kBackward = 1 << 7;  // in a backward (yoyo) loop

inline constexpr uint32_t kNone = 0xffffffffu;

struct FloatData {
  float from;
  float change;  // before the start: the end value
  SetFn invoke;
  alignas(8) unsigned char ctx[kInlineBytes];
};
struct VectorData {
  float from[4];
  float change[4];  // before the start: the end value
};
struct QuatData {
  Quaternion from;
  Quaternion to;
};

// What the per-frame walk reads: one cache line per tween.
struct Hot {
  float elapsed = 0;   // seconds into the current loop
  float duration = 0;  // of one loop
  float delay = 0;     // still to wait before starting
  uint32_t generation = 1;
  uint32_t targetSlot = 0;  // ObjectRegistry slot of the target; 0 none
  uint32_t targetGeneration = 0;
  int32_t loops = 1;  // -1 endless
  uint8_t flags = 0;
  Ease ease = Ease::OutQuad;
  Kind kind = Kind::Float;
  uint8_t axes = 7;  // moves and scales: the axes written (bit 0 x); vectors: component count
  union {
    FloatData f;
    VectorData v;
    QuatData q;
  };
  Hot() : v{} {}
};
static_assert(sizeof(Hot) == 64, "a tween's hot data should fill one cache line");

// Read at the start and on the rarer paths.
struct Meta {
  uint32_t extra = kNone;   // index into extras_
  uint32_t parent = kNone;  // owning sequence, when nested
  int32_t completedLoops = 0;
  uint32_t epoch = 0;    // moves on Restart and Complete: walks under way stop
  float startDelay = 0;  // as set, for Restart
  GetFn getter = nullptr;
  alignas(8) unsigned char getterCtx[kInlineBytes] = {};
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  bool autoKill = true;
  bool complete = false;
  bool fromGiven = false;  // the start value is fixed (Float, Int)
};

struct SequenceItem {
  uint32_t index = kNone;  // child tween; kNone for a callback
  uint32_t generation = 0;
  double start = 0;
  double end = 0;
  std::function<void()> callback;
};

// What only some tweens need.
struct Extra {
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
  std::function<float(float)> customEase;
  std::shared_ptr<void> setterBox, getterBox;
  std::function<void(const float*)> setVector;
  std::function<void(float*)> getVector;
  std::vector<Vector3> points;  // path control points, or shake offsets
  std::vector<float> lengths;   // path: cumulative length at each sample
  // Shake.
  Vector3 shakeStrength{0};
  int vibrato = 10;
  float randomness = 90;
  bool snapping = false;
  bool fadeOut = true;
  int resolution = 10;
  // Sequence.
  std::vector<SequenceItem> items;
  double lastStart = 0;      // where Join places the next step
  double prevPosition = -1;  // timeline position reached, -1 before the start of a loop
  uint32_t prevItem = 0;     // items at prevPosition before this one are done
  bool sorted = true;
  bool quietCallbacks = false;
};

/// Three floats of a slot's vector data as a Vector3.
inline Vector3 Vec3Of(const float* f) { return {f[0], f[1], f[2]}; }

class TweenRuntime {
 public:
  TweenRuntime(Engine& engine, uint32_t serial) : engine_(engine), serial_(serial) {}
  TweenRuntime(const TweenRuntime&) = delete;
  TweenRuntime& operator=(const TweenRuntime&) = delete;

  // --- Pool (TweenPool.cpp) -------------------------------------------------
  /// A fresh slot of `kind`, alive and playing, with the default ease.
  uint32_t Allocate(Kind kind, float duration);
  /// The side data of tween i, made on first use; `slow` also puts the
  /// tween on the full per-frame path.
  Extra& EnsureExtra(uint32_t i, bool slow);
  [[nodiscard]] Extra* ExtraOf(uint32_t i) {
    uint32_t x = meta_[i].extra;
    return x == kNone ? nullptr : &extras_[x];
  }
  [[nodiscard]] bool Valid(TweenId id) const {
    return id.generation != 0 && id.index < hot_.size() && hot_[id.index].generation == id.generation &&
           (hot_[id.index].flags & kAlive);
  }
  [[nodiscard]] bool Alive(uint32_t i) const { return (hot_[i].flags & kAlive) != 0; }
  [[nodiscard]] TweenId IdOf(uint32_t i) const { return {i, hot_[i].generation}; }
  void SetTarget(uint32_t i, const Object* target);
  [[nodiscard]] Object* TargetOf(const Hot& h) const;
  void Release(uint32_t i);
  // Callbacks run only inside a busy scope; slots killed there are freed,
  // and tweens made there released to the frame walk, when it ends.
  void BeginBusy() { ++busy_; }
  void EndBusy();
  void Clear();
  void Reserve(size_t count);

  // --- Playback (TweenPlayback.cpp) -----------------------------------------
  void Update(float dt, float unscaledDt);
  void Advance(uint32_t i, float step);
  bool Start(uint32_t i);
  void CaptureStart(uint32_t i);
  // Moves tween i to (loop, pos) from where it is, running the callbacks of
  // what it passes. False when it died or its root stopped on the way.
  bool MoveTo(uint32_t i, int loop, float pos);
  void BeginLoop(uint32_t i, int loop);
  // Paints the value at (loop, pos), then OnUpdate.
  bool Render(uint32_t i, int loop, float pos);
  bool Paint(uint32_t i, int loop, float pos);
  void Finish(uint32_t i);
  void Fire(uint32_t i, std::function<void()> Extra::*which);
  [[nodiscard]] uint32_t RootOf(uint32_t i) const;
  // Whether a walk through tween i may go on: it lives and its root plays
  // (or is being completed).
  [[nodiscard]] bool Continue(uint32_t i) const;
  // Continue, and nobody restarted or completed tween i meanwhile.
  [[nodiscard]] bool Still(uint32_t i, uint32_t epoch) const;
  [[nodiscard]] float EaseValue(uint32_t i, float t);
  [[nodiscard]] double TotalDuration(uint32_t i) const;

  // --- Sequences (SequenceTimeline.cpp) -------------------------------------
  // Sweeps a sequence's timeline from where it was to `to`.
  bool Sweep(uint32_t seq, double to);
  // The two directions of Sweep; false when the sweep stopped on the way
  // (the position reached is then kept where it stopped).
  bool SweepForward(uint32_t seq, double to);
  bool SweepBackward(uint32_t seq, double to);
  bool GotoChild(uint32_t child, double local);
  // Puts a sequence's steps back at their start, without callbacks.
  void Rewind(uint32_t seq);
  void RewindTween(uint32_t i);
  bool SequenceInsert(uint32_t seq, double at, const Tween& child);
  bool SequencePrepend(uint32_t seq, const Tween& child);
  void SequenceInsertCallback(uint32_t seq, double at, std::function<void()> cb);
  void SequenceShift(uint32_t seq, double by);
  [[nodiscard]] bool SequenceEditable(uint32_t seq, const char* what) const;
  [[nodiscard]] bool Nestable(uint32_t seq, uint32_t child) const;

  // --- Controls (TweenControls.cpp) -----------------------------------------
  void Kill(uint32_t i, bool complete);
  void Complete(uint32_t i, bool withCallbacks);
  void Restart(uint32_t i);
  int KillTarget(const Object& target, bool complete);
  int KillAll(bool complete);
  int PauseTarget(const Object& target);
  int PlayTarget(const Object& target);
  int CompleteTarget(const Object& target);

  Engine& engine_;
  const uint32_t serial_;
  Ease defaultEase_ = Ease::OutQuad;
  std::vector<Hot> hot_;
  std::vector<Meta> meta_;
  std::vector<uint32_t> freeSlots_;
  std::deque<Extra> extras_;  // stable addresses: callbacks may add tweens while one runs
  std::vector<uint32_t> freeExtras_;
  std::vector<uint32_t> pendingRelease_;
  std::vector<uint32_t> fresh_;
  size_t live_ = 0;
  int busy_ = 0;
  int forcing_ = 0;  // inside Complete: pauses do not stop the walk
};

// Inline: it runs once per tween made, from the manager's making functions.
inline uint32_t TweenRuntime::Allocate(Kind kind, float duration) {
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
  // store forwarding.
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

}  // namespace tween_detail
}  // namespace engine
