#pragma once
// Tween and Sequence: handles to a running tween or sequence. A handle is a
// versioned id, cheap to copy and safe to keep: once its tween has ended or
// been killed every call on it does nothing and the queries read false.
//
// Settings chain and apply before the tween starts (timing settings must
// also come before the tween goes into a sequence):
//
//   tween::LocalMove(t, {0, 1, 0}, 0.75f).SetEase(Ease::Linear).OnComplete([ref] { ... });
//
// A tween inside a sequence belongs to it: the sequence plays, pauses and
// completes it; Kill on the nested handle only drops it from the sequence.
// Tweens are made with the functions of Tweens.h.
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class Object;
class TweenManager;
namespace tween_detail {
class TweenRuntime;
}

/// How a tween with several loops starts each new loop.
enum class LoopType : uint8_t {
  Restart,  ///< from the start value again
  Yoyo,     ///< back and forth: every second loop runs backwards
};

/// How a rotation to Euler angles travels.
enum class RotateMode : uint8_t {
  Fast,           ///< the shortest way to the target orientation
  FastBeyond360,  ///< each angle runs from its current value to the target's, whole turns included
};

/// Which clock a tween runs on.
enum class TimeMode : uint8_t {
  Scaled,  ///< game time: stops when Time.timeScale is 0
  Real,    ///< real time, whatever the time scale
};

/// A tween's place in its manager's pool. Generation 0 is never live.
struct TweenId {
  uint32_t index = 0;
  uint32_t generation = 0;
  friend bool operator==(const TweenId&, const TweenId&) = default;
};

class Tween {
 public:
  /// A handle to nothing: every call does nothing.
  Tween() = default;

  // --- Settings (chainable) -------------------------------------------------
  Tween& SetEase(Ease ease);
  /// A custom ease drawn as keyframes (time 0..1 to fraction).
  Tween& SetEase(EaseCurve curve);
  /// A custom ease as a function of the time fraction.
  Tween& SetEase(std::function<float(float)> ease);
  /// Seconds to wait before starting. In a sequence the delay moves the
  /// tween's place on the timeline.
  Tween& SetDelay(float seconds);
  /// `loops` runs (1 once, -1 endless; 0 counts as 1). Endless loops inside
  /// a sequence run once.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// The end value is an offset from the start value ("by", not "to").
  Tween& SetRelative(bool relative = true);
  /// Real: runs on real time, ignoring Time.timeScale.
  Tween& SetUpdate(TimeMode time);
  /// Ties the tween's life to `target` (null: to nothing).
  Tween& SetTarget(const Object* target);
  /// False: the tween stays (paused at its end) after completing, so it can
  /// be restarted; kill it when done.
  Tween& SetAutoKill(bool autoKill);

  // Callbacks. @warning a callback must not replace itself while it runs.
  /// Once, when the tween first starts (after its delay).
  Tween& OnStart(std::function<void()> fn);
  /// Every time the tween's value is written.
  Tween& OnUpdate(std::function<void()> fn);
  /// At the end of each loop.
  Tween& OnStepComplete(std::function<void()> fn);
  /// When the last loop ends.
  Tween& OnComplete(std::function<void()> fn);
  /// When the tween is killed, by any cause (completion included).
  Tween& OnKill(std::function<void()> fn);

  // --- Control -------------------------------------------------------------
  Tween& Play();
  Tween& Pause();
  /// Ends the tween; with `complete` it jumps to its end first (OnComplete
  /// runs). OnKill runs in both cases.
  void Kill(bool complete = false);
  /// Jumps to the end: the last loop's end value, OnComplete. A sequence's
  /// own callbacks on the way run only `withCallbacks`.
  void Complete(bool withCallbacks = false);
  /// From the beginning again, delay included, playing.
  void Restart();

  // --- Queries -------------------------------------------------------------
  /// Alive (not yet killed or auto-killed).
  [[nodiscard]] bool IsActive() const;
  /// Alive, playing and not complete (waiting out its delay counts).
  [[nodiscard]] bool IsPlaying() const;
  [[nodiscard]] bool IsComplete() const;
  /// Seconds into the current loop.
  [[nodiscard]] float Elapsed() const;
  /// Seconds of one loop, or of all loops (-1 when endless).
  [[nodiscard]] float Duration(bool includeLoops = false) const;
  [[nodiscard]] int CompletedLoops() const;
  [[nodiscard]] TweenId id() const { return id_; }
  friend bool operator==(const Tween& a, const Tween& b) { return a.owner_ == b.owner_ && a.id_ == b.id_; }

 protected:
  friend class TweenManager;
  friend class tween_detail::TweenRuntime;
  Tween(uint32_t owner, TweenId id) : owner_(owner), id_(id) {}
  /// The slots of its manager, when the tween is alive.
  [[nodiscard]] tween_detail::TweenRuntime* live() const;

  uint32_t owner_ = 0;
  TweenId id_;
};

/// A timeline of tweens and callbacks. Append places a step after the
/// current end; Join runs a step with the last one placed; Insert places it
/// at a given time. A sequence starts on the next frame unless paused, and
/// can be built until then. Callbacks run once each time the timeline
/// passes them, on the way back of a yoyo loop too; a callback that pauses
/// the sequence stops it right there, and Play goes on from that point.
class Sequence : public Tween {
 public:
  Sequence() = default;
  /// A new, empty sequence on the current engine.
  [[nodiscard]] static Sequence Create();

  Sequence& Append(const Tween& tween);
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atTime, const Tween& tween);
  Sequence& Prepend(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& JoinCallback(std::function<void()> fn);
  Sequence& PrependCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);

  // The settings of Tween, chaining as a Sequence.
  Sequence& SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
  Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { return Chain(Tween::SetLoops(loops, type)); }
  Sequence& SetUpdate(TimeMode time) { return Chain(Tween::SetUpdate(time)); }
  Sequence& SetTarget(const Object* target) { return Chain(Tween::SetTarget(target)); }
  Sequence& SetAutoKill(bool autoKill) { return Chain(Tween::SetAutoKill(autoKill)); }
  Sequence& OnStart(std::function<void()> fn) { return Chain(Tween::OnStart(std::move(fn))); }
  Sequence& OnUpdate(std::function<void()> fn) { return Chain(Tween::OnUpdate(std::move(fn))); }
  Sequence& OnStepComplete(std::function<void()> fn) { return Chain(Tween::OnStepComplete(std::move(fn))); }
  Sequence& OnComplete(std::function<void()> fn) { return Chain(Tween::OnComplete(std::move(fn))); }
  Sequence& OnKill(std::function<void()> fn) { return Chain(Tween::OnKill(std::move(fn))); }
  Sequence& Play() { return Chain(Tween::Play()); }
  Sequence& Pause() { return Chain(Tween::Pause()); }

 private:
  friend class TweenManager;
  Sequence(uint32_t owner, TweenId id) : Tween(owner, id) {}
  Sequence& Chain(Tween&) { return *this; }
  // The slots of its manager, when the sequence is alive and can still be built.
  [[nodiscard]] tween_detail::TweenRuntime* Editable(const char* what) const;
};

}  // namespace engine
