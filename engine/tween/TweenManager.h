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
//
// Where the parts live: the slots and their layout in TweenRuntime.h and
// TweenPool.cpp; the frame walk in TweenPlayback.cpp; what each kind of
// tween does (start value, painting) in TweenKinds.cpp; sequences in
// SequenceTimeline.cpp; kill, complete and restart in TweenControls.cpp;
// shakes and paths in ShakeAndPath.cpp.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenErasure.h"

namespace engine {

class Engine;
class Object;
class Transform;

namespace tween_detail {
class TweenRuntime;
}

/// Options of a path tween.
struct PathOptions {
  /// Samples per segment used to measure the path, so the tween runs at an
  /// even speed along it.
  int resolution = 10;
};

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
  [[nodiscard]] Ease defaultEase() const;
  void set_defaultEase(Ease ease);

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
  [[nodiscard]] size_t ActiveCount() const;
  /// Slots in the pool (live or free).
  [[nodiscard]] size_t Capacity() const;
  /// Makes room for `count` tweens so that making them allocates nothing.
  void Reserve(size_t count);

  /// The manager a handle was made by, or null once it is gone.
  [[nodiscard]] static TweenManager* FromSerial(uint32_t serial);
  [[nodiscard]] uint32_t serial() const { return serial_; }

 private:
  friend class Tween;
  friend class Sequence;

  /// What a handle made by this manager reaches.
  [[nodiscard]] tween_detail::TweenRuntime& runtime() { return *runtime_; }

  // A float or integer tween; `getter` null when the start value is `from`.
  Tween MakeNumber(bool integer, float duration, tween_detail::ErasedFn setter, tween_detail::ErasedFn* getter,
                   float from, float end);
  Tween MakeVector(int size, float duration, std::function<void(const float*)> set, std::function<void(float*)> get,
                   const float* end);

  uint32_t serial_;
  std::unique_ptr<tween_detail::TweenRuntime> runtime_;
};

template <class Getter, class Setter>
Tween TweenManager::To(Getter getter, Setter setter, std::invoke_result_t<Getter&> end, float duration) {
  using V = std::decay_t<std::invoke_result_t<Getter&>>;
  if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) {
    auto g = tween_detail::EraseGetter(std::move(getter));
    return MakeNumber(false, duration, tween_detail::EraseSetter<Setter, V>(std::move(setter), false), &g, 0,
                      static_cast<float>(end));
  } else if constexpr (std::is_integral_v<V>) {
    auto g = tween_detail::EraseGetter(std::move(getter));
    return MakeNumber(true, duration, tween_detail::EraseSetter<Setter, V>(std::move(setter), true), &g, 0,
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
  return MakeNumber(false, duration, tween_detail::EraseSetter<Fn, float>(std::move(onUpdate), false), nullptr, from,
                    to);
}

template <class Fn>
Tween TweenManager::Int(int from, int to, float duration, Fn onUpdate) {
  return MakeNumber(true, duration, tween_detail::EraseSetter<Fn, int>(std::move(onUpdate), true), nullptr,
                    static_cast<float>(from), static_cast<float>(to));
}

}  // namespace engine
