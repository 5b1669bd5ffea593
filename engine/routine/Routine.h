#pragma once
// Routines: resumable step functions driven by the frame loop.
//
// A step function (Steps) runs one step per MoveNext and then names what to
// wait for before the next one: the next frame, seconds of scaled time,
// seconds of real time, a predicate (checked at once, then once per frame),
// or another step function to finish. Routine is the C++20 coroutine form:
//
//   engine::Routine Blink(Ref<Image> img) {
//     co_yield Wait::Seconds(0.5);
//     if (auto* i = img.get()) i->set_enabled(false);
//   }
//   behaviour.StartRoutine(Blink(image));
//
// @warning GCC 12 destroys a lambda temporary inside a co_yield expression
// twice. A lambda that captures anything with a destructor (a shared_ptr,
// a std::function, a std::string, a Ref is fine) must be named first:
//   auto ready = [state] { return state->done; };   // not inline in co_yield
//   co_yield Wait::Until(ready);
#include "engine/routine/CoroutineCompat.h"
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Steps;

struct Wait {
  enum class Kind { NextFrame, Seconds, SecondsRealtime, Until, Nested };
  Kind kind = Kind::NextFrame;
  double seconds = 0;
  std::function<bool()> predicate;
  std::shared_ptr<Steps> nested;

  static Wait NextFrame() { return {}; }
  static Wait Seconds(double s) { return {Kind::Seconds, s, {}, {}}; }
  static Wait SecondsRealtime(double s) { return {Kind::SecondsRealtime, s, {}, {}}; }
  static Wait Until(std::function<bool()> p) { return {Kind::Until, 0, std::move(p), {}}; }
  static Wait For(std::shared_ptr<Steps> steps) { return {Kind::Nested, 0, {}, std::move(steps)}; }
};

/// A resumable step function.
class Steps {
 public:
  virtual ~Steps() = default;
  /// Runs one step. False when the function has ended (then Current is void).
  virtual bool MoveNext() = 0;
  /// What the last step asked to wait for.
  [[nodiscard]] virtual const Wait& Current() const = 0;
  /// Starts over from the beginning, where the function can.
  virtual void Reset() {}
};

/// A coroutine step function. Lazy: nothing runs until the first MoveNext.
class Routine final : public Steps {
 public:
  struct promise_type {
    Wait current;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(Wait w) {
      current = std::move(w);
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})), factory_(std::move(o.factory_)) {}
  Routine& operator=(Routine&& o) noexcept;
  ~Routine() override;

  /// A routine that can be Reset: the factory makes a fresh coroutine.
  static Routine Restartable(std::function<Routine()> factory);

  bool MoveNext() override;
  [[nodiscard]] const Wait& Current() const override;
  void Reset() override;
  [[nodiscard]] bool Done() const { return !handle_ || handle_.done(); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
  std::function<Routine()> factory_;
};

/// A step function made of a plain callable run once per frame until it
/// returns false.
class StepFunction final : public Steps {
 public:
  /// `step` returns true to go on; it may set the wait through `wait`.
  explicit StepFunction(std::function<bool(Wait& wait)> step) : step_(std::move(step)) {}
  bool MoveNext() override { return step_(wait_); }
  [[nodiscard]] const Wait& Current() const override { return wait_; }

 private:
  std::function<bool(Wait&)> step_;
  Wait wait_;
};

/// Weak handle to a started routine.
class RoutineHandle {
 public:
  struct State {
    bool running = true;
  };
  RoutineHandle() = default;
  explicit RoutineHandle(const std::shared_ptr<State>& s) : state_(s) {}
  [[nodiscard]] bool IsRunning() const {
    auto s = state_.lock();
    return s && s->running;
  }
  /// Stops the routine before its next step; nothing when it has ended.
  void Stop() {
    if (auto s = state_.lock()) s->running = false;
  }
  [[nodiscard]] bool IsValid() const { return !state_.expired(); }

 private:
  std::weak_ptr<State> state_;
};

}  // namespace engine
