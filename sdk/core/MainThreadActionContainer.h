#pragma once
// MainThreadActionContainer: carries callbacks from other threads (ad,
// analytics, consent and remote-config services) onto the engine's main
// thread. Any thread may queue an action for one of the three phases of the
// frame: the update, the late phase after every update, and the fixed
// physics step. The dispatcher component runs each phase's queue in that
// phase, in the order the actions were added.
//
// The queues belong to the process, not to the component, so an action
// queued before the dispatcher exists (or from a thread that must not touch
// the scene) waits for it. Until the dispatcher has started, no thread
// counts as the main thread and every action is queued.
//
// Lock discipline: a queue's lock is held only to append, and to move the
// pending actions aside before running them; actions never run under the
// lock, so an action may queue further actions (they run in the next frame).
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

#include "sdk/core/SingletonComponent.h"

namespace Tidekit {

class MainThreadActionContainer final : public SingletonComponent<MainThreadActionContainer> {
 public:
  static constexpr std::string_view ClassName = "MainThreadActionContainer";
  using Action = std::function<void()>;

  /// Id of the main thread once the dispatcher has started; until then
  /// the smallest 32-bit integer, meaning "not known yet".
  static constexpr int32_t kUnknownThreadId = INT32_MIN;
  [[nodiscard]] static int32_t mainThreadId() { return mainThreadId_.load(std::memory_order_acquire); }
  /// A small id of the calling thread, assigned on first use (1, 2, ...).
  [[nodiscard]] static int32_t CurrentThreadId();
  [[nodiscard]] static bool IsInMainThread() { return CurrentThreadId() == mainThreadId(); }

  /// One phase's queue of actions.
  class ActionContainer {
   public:
    /// Appends under the lock. A null action is ignored.
    void Add(Action action);
    /// Runs every action that was pending when it was called.
    void Invoke();
    [[nodiscard]] bool hasActions() const { return hasActions_.load(std::memory_order_acquire); }
    /// Drops every pending action (end of a run).
    void Clear();

   private:
    std::atomic<bool> hasActions_{false};
    std::mutex mutex_;
    std::vector<Action> actions_;  // guarded by mutex_
  };

  /// When `invokesIfInMainThread` and the caller is on the main thread, runs
  /// `action` at once; otherwise queues it for the next update phase.
  static void AddActionOnUpdate(Action action, bool invokesIfInMainThread = false);
  /// The same for the late phase after every update.
  static void AddActionAfterUpdate(Action action, bool invokesIfInMainThread = false);
  /// The same for the fixed physics step.
  static void AddActionOnPhysicsStep(Action action, bool invokesIfInMainThread = false);

  static ActionContainer& actionContainerOnUpdate();
  static ActionContainer& actionContainerAfterUpdate();
  static ActionContainer& actionContainerOnPhysicsStep();

  /// Makes sure the dispatcher exists (kept across scene loads) and that the
  /// calling thread is known as the main thread. Main thread only.
  static void EnsureStarted();
  /// Back to "main thread not known" (the dispatcher is gone).
  static void ForgetMainThread();

  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 protected:
  void InitValidly() override;

 private:
  static void Add(ActionContainer& container, Action action, bool invokesIfInMainThread);
  static inline std::atomic<int32_t> mainThreadId_{kUnknownThreadId};
  bool isRegisteredInstance_ = false;
};

}  // namespace Tidekit
