#pragma once
// AnalyticsWorker: the own thread of a desktop stand-in service. Tasks run
// in order on that thread, at once or after a delay measured on the
// engine's clock (so "ready after 2 s" is two simulated seconds in a
// headless run). Between tasks the thread sleeps until the next is due or
// one is posted. The clock must outlive the worker. Destroying the worker
// runs the tasks already due and stops the thread; tasks not yet due are
// dropped.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "platform/desktop/services/WorkerClockWait.h"

namespace Tidekit::Desktop {

class AnalyticsWorker {
 public:
  explicit AnalyticsWorker(const engine::Clock& clock);
  ~AnalyticsWorker();
  AnalyticsWorker(const AnalyticsWorker&) = delete;
  AnalyticsWorker& operator=(const AnalyticsWorker&) = delete;

  void Post(std::function<void()> task) { PostAfter(0, std::move(task)); }
  void PostAfter(double seconds, std::function<void()> task);
  /// Returns once every task due by now on the worker's clock has run (at
  /// once when none is). A headless run settles a service before each frame
  /// so what falls due in game time is answered in that frame, however fast
  /// the frames run in real time. Never call it from a task of this worker.
  void Settle();
  [[nodiscard]] const engine::Clock& clock() const { return clock_; }

 private:
  void Loop();
  struct Task {
    double due;
    uint64_t order;
    std::function<void()> run;
  };

  const engine::Clock& clock_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable settled_;  // a task has run, or the worker stops
  std::vector<Task> tasks_;          // guarded by mutex_
  uint64_t nextOrder_ = 0;           // guarded by mutex_
  bool stopping_ = false;            // guarded by mutex_
  bool running_ = false;             // a task is running; guarded by mutex_
  WorkerClockWait clockWait_;
  std::thread thread_;
};

}  // namespace Tidekit::Desktop
