#pragma once
// TweenManager: owns and runs every tween and sequence of one engine. The
// frame loop calls Update once per frame, after routines. Game code does not
// talk to it directly: it builds tweens with the functions of Tweens.h and
// steers them through the Tween and Sequence handles they return.
//
// Tweens live in a pool of fixed-size slots addressed by versioned ids, so a
// handle to a tween that has ended reads as inactive instead of reaching a
// reused slot. The per-frame walk touches one 64-byte slot per tween and
// allocates nothing; what only some tweens need (callbacks, custom eases,
// paths, shakes, sequence steps) sits in a side pool that is reused.
//
// Timing: a tween's leftover time at the end of a loop carries into the
// next loop, and a sequence places its steps on one timeline driven by its
// accumulated time, so a chain of steps never drifts from the sum of their
// durations. Times within kTimeEpsilon of a boundary count as reaching it.
//
// Targets: a tween may name the Object it animates. Before each step the
// target is checked; once it is destroyed the tween is killed (OnKill runs)
// without touching it. Tweens without a target live on across scene loads.
//
// Re-entrancy: callbacks may create, kill, pause or complete any tween,
// including the one that is calling back. Tweens made during a frame's walk
// start on the next frame.
//
// Main thread only, like the scene it animates.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class Engine;
class Object;
class Transform;

/// Options of a path tween.
struct PathOptions {
  /// Samples per segment used to measure the path, so the tween runs at an
  /// even speed along it.
  int resolution = 10;
};

namespace tween_detail {

using SetFn = void (*)(void* ctx, float value);
using GetFn = float (*)(const void* ctx);
inline constexpr size_t kInlineBytes = 16;

template <class F>
inline constexpr bool kFitsInline = sizeof(F) <= kInlineBytes && alignof(F) <= 8 &&
                                    std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>;

/// A callable stored as a function pointer and 16 bytes of context: inline
/// when it is small and trivially copyable (lambdas capturing a pointer or a
/// Ref), otherwise boxed on the heap at creation, owned by `box`.
struct ErasedFn {
  using Any = void (*)();
  Any invoke = nullptr;
  alignas(8) unsigned char ctx[kInlineBytes] = {};
  std::shared_ptr<void> box;
};

template <class F, class Arg>
ErasedFn EraseSetter(F f, bool rounds) {
  ErasedFn e;
  if constexpr (kFitsInline<F>) {
    new (e.ctx) F(std::move(f));
    if (rounds) {
      e.invoke = reinterpret_cast<ErasedFn::Any>(+[](void* c, float v) {
        (*static_cast<F*>(c))(static_cast<Arg>(std::lround(v)));
      });
    } else {
      e.invoke = reinterpret_cast<ErasedFn::Any>(+[](void* c, float v) { (*static_cast<F*>(c))(static_cast<Arg>(v)); });
    }
  } else {
    auto box = std::make_shared<F>(std::move(f));
    F* raw = box.get();
    std::memcpy(e.ctx, &raw, sizeof raw);
    e.box = std::move(box);
    if (rounds) {
      e.invoke = reinterpret_cast<ErasedFn::Any>(+[](void* c, float v) {
        (**static_cast<F**>(c))(static_cast<Arg>(std::lround(v)));
      });
    } else {
      e.invoke = reinterpret_cast<ErasedFn::Any>(+[](void* c, float v) { (**static_cast<F**>(c))(static_cast<Arg>(v)); });
    }
  }
  return e;
}

template <class F>
ErasedFn EraseGetter(F f) {
  ErasedFn e;
  if constexpr (kFitsInline<F>) {
    new (e.ctx) F(std::move(f));
    e.invoke = reinterpret_cast<ErasedFn::Any>(
        +[](const void* c) { return static_cast<float>((*static_cast<F*>(const_cast<void*>(c)))()); });
  } else {
    auto box = std::make_shared<F>(std::move(f));
    F* raw = box.get();
    std::memcpy(e.ctx, &raw, sizeof raw);
    e.box = std::move(box);
    e.invoke = reinterpret_cast<ErasedFn::Any>(+[](const void* c) { return static_cast<float>((**static_cast<F* const*>(c))()); });
  }
  return e;
}

template <class V>
inline constexpr int kVectorSize = 0;
template <>
inline constexpr int kVectorSize<Vector2> = 2;
template <>
inline constexpr int kVectorSize<Vector3> = 3;
template <>
inline constexpr int kVectorSize<Vector4> = 4;
template <>
inline constexpr int kVectorSize<Color> = 4;

template <class V>
void ToFloats(const V& v, float* out) {
  if constexpr (std::is_same_v<V, Color>) {
    out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a;
  } else {
    for (int i = 0; i < kVectorSize<V>; ++i) out[i] = v[i];
  }
}
template <class V>
V FromFloats(const float* in) {
  if constexpr (std::is_same_v<V, Color>) {
    return Color(in[0], in[1], in[2], in[3]);
  } else {
    V v;
    for (int i = 0; i < kVectorSize<V>; ++i) v[i] = in[i];
    return v;
  }
}

}  // namespace tween_detail

class TweenManager {
 public:
  /// Seconds within which a time counts as reaching a boundary.
  static constexpr float kTimeEpsilon = 1e-5f;

  explicit TweenManager(Engine& engine);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// One frame: scaled tweens advance by `dt`, real-time ones by `unscaledDt`.
  void Update(float dt, float unscaledDt);
  /// Kills everything without running callbacks (end of the run).
  void Clear();

  /// The ease new tweens get (sequences always start Linear). OutQuad
  /// unless changed.
  [[nodiscard]] Ease defaultEase() const { return defaultEase_; }
  void set_defaultEase(Ease ease) { defaultEase_ = ease == Ease::Custom ? Ease::OutQuad : ease; }

  // --- Making tweens ---------------------------------------------------------
  // The functions of Tweens.h forward here; see there for what each does.

  /// A tween of any value read by `getter` and written by `setter` (float,
  /// int, Vector2, Vector3, Vector4 or Color), from the value it has when
  /// the tween starts to `end`.
  template <class Getter, class Setter>
  Tween To(Getter getter, Setter setter, std::invoke_result_t<Getter&> end, float duration);
  /// A float running from `from` to `to`, handed to `onUpdate`.
  template <class Fn>
  Tween Float(float from, float to, float duration, Fn onUpdate);
  /// An integer running from `from` to `to` (rounded), handed to `onUpdate`.
  template <class Fn>
  Tween Int(int from, int to, float duration, Fn onUpdate);

  enum class Space : uint8_t { World, Local };
  Tween Move(Transform& t, const Vector3& to, float duration, Space space, uint8_t axes);
  Tween Rotate(Transform& t, const Vector3& euler, float duration, Space space, RotateMode mode);
  Tween RotateQuaternion(Transform& t, const Quaternion& to, float duration, Space space);
  Tween Scale(Transform& t, const Vector3& to, float duration, uint8_t axes);
  Tween ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut);
  Tween Path(Transform& t, std::vector<Vector3> points, float duration, Space space, const PathOptions& options);
  Tween DelayedCall(float delay, std::function<void()> callback, TimeMode time);
  Sequence NewSequence();

  // --- Many at once ------------------------------------------------------------

  /// Kills the tweens (and sequences) whose target is `target`; with
  /// `complete` they jump to their end first. Returns how many.
  int KillTarget(const Object& target, bool complete = false);
  int KillAll(bool complete = false);
  int PauseTarget(const Object& target);
  int PlayTarget(const Object& target);
  int CompleteTarget(const Object& target);
  /// Live tweens and sequences (nested ones included).
  [[nodiscard]] size_t ActiveCount() const { return live_; }
  /// Slots in the pool (live or free).
  [[nodiscard]] size_t Capacity() const { return hot_.size(); }
  /// Makes room for `count` tweens so that making them allocates nothing.
  void Reserve(size_t count);

  /// The manager a handle was made by, or null once it is gone.
  [[nodiscard]] static TweenManager* FromSerial(uint32_t serial);
  [[nodiscard]] uint32_t serial() const { return serial_; }

 private:
  friend class Tween;
  friend class Sequence;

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

  // Flags of a slot (Hot::flags).
  static constexpr uint8_t kAlive = 1 << 0;
  static constexpr uint8_t kPlaying = 1 << 1;
  static constexpr uint8_t kStarted = 1 << 2;
  static constexpr uint8_t kRealtime = 1 << 3;
  static constexpr uint8_t kFresh = 1 << 4;       // made during this walk: waits for the next frame
  static constexpr uint8_t kNested = 1 << 5;      // run by its sequence, not by the frame walk
  static constexpr uint8_t kSlow = 1 << 6;        // needs the full path every frame (OnUpdate, custom ease, kind data)
  static constexpr uint8_t kBackward = 1 << 7;    // in a backward (yoyo) loop

  static constexpr uint32_t kNone = 0xffffffffu;

  struct FloatData {
    float from;
    float change;  // before the start: the end value
    tween_detail::SetFn invoke;
    alignas(8) unsigned char ctx[tween_detail::kInlineBytes];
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
    tween_detail::GetFn getter = nullptr;
    alignas(8) unsigned char getterCtx[tween_detail::kInlineBytes] = {};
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
    double lastStart = 0;  // where Join places the next step
    double prevPosition = -1;  // timeline position reached, -1 before the start of a loop
    uint32_t prevItem = 0;     // items at prevPosition before this one are done
    bool sorted = true;
    bool quietCallbacks = false;
  };

  // --- Pool ---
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
  [[nodiscard]] Tween Handle(uint32_t i) const { return Tween(serial_, IdOf(i)); }
  void SetTarget(uint32_t i, const Object* target);
  void Release(uint32_t i);
  // Callbacks run only inside a busy scope; slots killed there are freed,
  // and tweens made there released to the frame walk, when it ends.
  void BeginBusy() { ++busy_; }
  void EndBusy();

  // --- Running ---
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
  void Apply(const Hot& h, Object* target, float eased);
  void ApplySlow(uint32_t i, Object* target, float t);
  // Sweeps a sequence's timeline from where it was to `to`.
  bool Sweep(uint32_t seq, double to);
  // Puts a sequence's steps back at their start, without callbacks.
  void Rewind(uint32_t seq);
  void RewindTween(uint32_t i);
  bool GotoChild(uint32_t child, double local);
  void Finish(uint32_t i);
  void Kill(uint32_t i, bool complete);
  void Complete(uint32_t i, bool withCallbacks);
  void Restart(uint32_t i);
  void Fire(uint32_t i, std::function<void()> Extra::*which);
  [[nodiscard]] Object* TargetOf(const Hot& h) const;
  [[nodiscard]] uint32_t RootOf(uint32_t i) const;
  // Whether a walk through tween i may go on: it lives and its root plays
  // (or is being completed).
  [[nodiscard]] bool Continue(uint32_t i) const;
  // Continue, and nobody restarted or completed tween i meanwhile.
  [[nodiscard]] bool Still(uint32_t i, uint32_t epoch) const;
  [[nodiscard]] float EaseValue(uint32_t i, float t);
  [[nodiscard]] double TotalDuration(uint32_t i) const;
  void BuildShake(uint32_t i);
  void BuildPath(uint32_t i);
  [[nodiscard]] Vector3 PathPoint(const Extra& x, float fraction) const;

  // --- Sequences ---
  bool SequenceInsert(uint32_t seq, double at, const Tween& child);
  bool SequencePrepend(uint32_t seq, const Tween& child);
  void SequenceInsertCallback(uint32_t seq, double at, std::function<void()> cb);
  void SequenceShift(uint32_t seq, double by);
  [[nodiscard]] bool SequenceEditable(uint32_t seq, const char* what) const;
  [[nodiscard]] bool Nestable(uint32_t seq, uint32_t child) const;

  Tween MakeFloat(Kind kind, float duration, tween_detail::ErasedFn setter, tween_detail::ErasedFn* getter,
                  float from, float end);
  Tween MakeVector(int size, float duration, std::function<void(const float*)> set,
                   std::function<void(float*)> get, const float* end);

  Engine& engine_;
  uint32_t serial_;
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


template <class Getter, class Setter>
Tween TweenManager::To(Getter getter, Setter setter, std::invoke_result_t<Getter&> end, float duration) {
  using V = std::decay_t<std::invoke_result_t<Getter&>>;
  if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) {
    auto g = tween_detail::EraseGetter(std::move(getter));
    return MakeFloat(Kind::Float, duration, tween_detail::EraseSetter<Setter, V>(std::move(setter), false), &g, 0,
                     static_cast<float>(end));
  } else if constexpr (std::is_integral_v<V>) {
    auto g = tween_detail::EraseGetter(std::move(getter));
    return MakeFloat(Kind::Int, duration, tween_detail::EraseSetter<Setter, V>(std::move(setter), true), &g, 0,
                     static_cast<float>(end));
  } else {
    static_assert(tween_detail::kVectorSize<V> > 0, "To() tweens float, int, Vector2, Vector3, Vector4 or Color");
    float e[4] = {0, 0, 0, 0};
    tween_detail::ToFloats(end, e);
    return MakeVector(
        tween_detail::kVectorSize<V>, duration,
        [s = std::move(setter)](const float* v) mutable { s(tween_detail::FromFloats<V>(v)); },
        [g = std::move(getter)](float* out) mutable { tween_detail::ToFloats<V>(g(), out); }, e);
  }
}

template <class Fn>
Tween TweenManager::Float(float from, float to, float duration, Fn onUpdate) {
  return MakeFloat(Kind::Float, duration, tween_detail::EraseSetter<Fn, float>(std::move(onUpdate), false), nullptr,
                   from, to);
}

template <class Fn>
Tween TweenManager::Int(int from, int to, float duration, Fn onUpdate) {
  return MakeFloat(Kind::Int, duration, tween_detail::EraseSetter<Fn, int>(std::move(onUpdate), true), nullptr,
                   static_cast<float>(from), static_cast<float>(to));
}

}  // namespace engine
