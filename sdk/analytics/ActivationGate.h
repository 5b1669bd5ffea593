#pragma once
// ActivationGate: holds a service wrapper's calls back until the wrapper is
// active. Calls made before are queued, not lost; once the gate opens they
// run in the order they were made. The timed form gives up after a time-out
// of scaled game time, checked once per frame on the main thread, and tells
// its action whether the gate opened in time. A gate that never opens never
// runs its untimed actions.
//
// Any thread may queue; the gate opens on the main thread.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Tidekit::Analytics {

class ActivationGate : public std::enable_shared_from_this<ActivationGate> {
 public:
  [[nodiscard]] static std::shared_ptr<ActivationGate> Create();

  [[nodiscard]] bool IsOpen() const;
  /// Runs `action` at once when open, else when the gate opens.
  void Run(std::function<void()> action);
  /// `action(true)` at once when open, else `action(true)` when the gate
  /// opens within `timeoutSeconds`, else `action(false)` once they pass.
  void Run(std::function<void(bool)> action, double timeoutSeconds);
  /// Opens the gate and runs what waited, in order. Main thread.
  void Open();

 private:
  ActivationGate() = default;
  struct Waiter {
    std::function<void()> action;
    std::function<void(bool)> timedAction;
    double timeoutSeconds = 0;
    std::optional<double> deadline;  // scaled game time, set on the main thread
  };
  void ScheduleTick();
  void Tick();

  mutable std::mutex mutex_;
  bool open_ = false;            // guarded by mutex_
  bool ticking_ = false;         // guarded by mutex_
  std::vector<Waiter> waiters_;  // guarded by mutex_
};

}  // namespace Tidekit::Analytics
