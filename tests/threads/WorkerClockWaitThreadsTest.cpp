// A stand-in service's thread waiting for a task's due time on the manual
// clock of a headless run: it sleeps through the clock's moves before the
// due time and wakes once it is reached; posting work wakes it at once.
// Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Clock.h"
#include "platform/desktop/services/WorkerClockWait.h"

namespace {

using Tidekit::Desktop::WorkerClockWait;

/// A worker with one timed task: counts how often its thread woke.
class DueTaskThread {
 public:
  DueTaskThread(const engine::Clock& clock, double due) : clock_(clock), due_(due), thread_([this] { Run(); }) {}
  ~DueTaskThread() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  /// Waits (a minute at most, against a hang) until the task ran.
  bool WaitUntilRan() {
    std::unique_lock lock(mutex_);
    return ran_cv_.wait_for(lock, std::chrono::minutes(1), [&] { return ran_; });
  }
  void WaitUntilAsleep() {
    std::unique_lock lock(mutex_);
    ran_cv_.wait(lock, [&] { return asleep_; });
  }
  void PostNow() {
    {
      std::lock_guard lock(mutex_);
      due_ = clock_.MonotonicSeconds();
    }
    wake_.notify_all();
  }
  int wakeUps() {
    std::lock_guard lock(mutex_);
    return wakeUps_;
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    while (!stop_ && !ran_) {
      if (clock_.MonotonicSeconds() >= due_) {
        ran_ = true;
        ran_cv_.notify_all();
        break;
      }
      asleep_ = true;
      ran_cv_.notify_all();
      wait_.Wait(lock, due_);
      ++wakeUps_;
    }
  }

  const engine::Clock& clock_;
  std::mutex mutex_;
  std::condition_variable wake_, ran_cv_;
  double due_;
  bool stop_ = false, ran_ = false, asleep_ = false;
  int wakeUps_ = 0;
  WorkerClockWait wait_{clock_, mutex_, wake_};
  std::thread thread_;
};

TEST(WorkerClockWaitThreadsTest, AManualClockWakesTheWorkerOnlyOnceItsTaskIsDue) {
  engine::ManualClock clock;
  const double start = clock.MonotonicSeconds();
  DueTaskThread worker(clock, start + 1.999);
  worker.WaitUntilAsleep();
  // Due after 1.999 s: 119 frames of a 60 Hz simulation come short of it, the 120th passes it.
  for (int frame = 0; frame < 119; ++frame) clock.Advance(1.0 / 60);
  EXPECT_LE(worker.wakeUps(), 2)
      << "the moves before the due time woke the worker (a spurious wake-up or two is allowed)";
  clock.Advance(1.0 / 60);
  EXPECT_TRUE(worker.WaitUntilRan()) << "the move that reached the due time did not wake the worker";
}

TEST(WorkerClockWaitThreadsTest, MovesFromAnotherThreadNeverLoseTheWakeUp) {
  // The clock moves on one thread while the worker goes to sleep on its
  // own: whatever the interleaving, the task runs.
  for (int round = 0; round < 200; ++round) {
    engine::ManualClock clock;
    DueTaskThread worker(clock, clock.MonotonicSeconds() + 0.001 * (round % 5));
    std::thread mover([&] { clock.Advance(0.01); });
    mover.join();
    ASSERT_TRUE(worker.WaitUntilRan()) << "round " << round;
  }
}

TEST(WorkerClockWaitThreadsTest, WorkPostedWakesAWorkerWithoutADeadline) {
  for (const bool manual : {true, false}) {
    SCOPED_TRACE(manual ? "manual clock" : "system clock");
    engine::ManualClock manualClock;
    engine::SystemClock systemClock;
    const engine::Clock& clock = manual ? static_cast<const engine::Clock&>(manualClock) : systemClock;
    DueTaskThread worker(clock, WorkerClockWait::kNoDeadline);
    worker.WaitUntilAsleep();
    worker.PostNow();
    EXPECT_TRUE(worker.WaitUntilRan());
  }
}

}  // namespace
