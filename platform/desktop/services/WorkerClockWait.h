#pragma once
// WorkerClockWait: how a stand-in service's thread sleeps until its next
// task is due on the engine's clock, or until it is given work. On a system
// clock it sleeps until the deadline; on a manual clock (the headless
// simulation, tests), which moves only when told, the clock's move listener
// wakes it once the due time is reached, and not on every move. So an idle
// worker costs nothing, and a waiting one wakes once per due task.
//
// The worker's mutex and condition variable are its own; Wait is called
// with the mutex held, and whoever gives the worker work notifies the
// condition variable as before. Spurious wake-ups happen: callers loop.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>

#include "engine/core/Clock.h"

namespace Tidekit::Desktop {

class WorkerClockWait {
 public:
  static constexpr double kNoDeadline = std::numeric_limits<double>::infinity();

  WorkerClockWait(const engine::Clock& clock, std::mutex& mutex, std::condition_variable& wake)
      : clock_(clock), mutex_(mutex), wake_(wake) {
    if (clock_.MovesByItself()) return;
    listener_ = clock_.AddMoveListener([this] {
      // The worker stores its due time before it reads the clock, and the
      // clock moved before this reads the due time: one of the two sees
      // the other, so no wake-up is lost.
      if (clock_.MonotonicSeconds() < due_.load()) return;
      std::lock_guard lock(mutex_);
      wake_.notify_all();
    });
  }
  /// Stops listening to the clock; call it without holding the mutex.
  ~WorkerClockWait() {
    if (listener_ != 0) clock_.RemoveMoveListener(listener_);
  }
  WorkerClockWait(const WorkerClockWait&) = delete;
  WorkerClockWait& operator=(const WorkerClockWait&) = delete;

  /// With `lock` (on the worker's mutex) held: sleeps until notified, or
  /// until the clock's monotonic time reaches `due` (kNoDeadline: none).
  void Wait(std::unique_lock<std::mutex>& lock, double due) {
    due_.store(due);
    const double now = clock_.MonotonicSeconds();
    if (due > now) {
      if (due == kNoDeadline || !clock_.MovesByItself()) {
        wake_.wait(lock);
      } else {
        const auto left = std::chrono::duration<double>(due - now);
        wake_.wait_until(lock, std::chrono::steady_clock::now() +
                                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(left));
      }
    }
    due_.store(kNoDeadline);
  }

 private:
  const engine::Clock& clock_;
  std::mutex& mutex_;
  std::condition_variable& wake_;
  std::atomic<double> due_{kNoDeadline};
  int listener_ = 0;
};

}  // namespace Tidekit::Desktop
