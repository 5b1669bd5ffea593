#include "platform/desktop/services/AnalyticsWorker.h"

#include <algorithm>

namespace Tidekit::Desktop {

AnalyticsWorker::AnalyticsWorker(const engine::Clock& clock)
    : clock_(clock), clockWait_(clock, mutex_, wake_), thread_([this] { Loop(); }) {}

AnalyticsWorker::~AnalyticsWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  settled_.notify_all();
  thread_.join();
}

void AnalyticsWorker::PostAfter(double seconds, std::function<void()> task) {
  if (!task) return;
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back({clock_.MonotonicSeconds() + std::max(0.0, seconds), nextOrder_++, std::move(task)});
  }
  wake_.notify_all();
}

void AnalyticsWorker::Settle() {
  std::unique_lock lock(mutex_);
  const double now = clock_.MonotonicSeconds();
  settled_.wait(lock, [&] {
    if (stopping_) return true;
    if (running_) return false;
    return std::none_of(tasks_.begin(), tasks_.end(), [now](const Task& t) { return t.due <= now; });
  });
}

void AnalyticsWorker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    const double now = clock_.MonotonicSeconds();
    auto due = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (due != tasks_.end() && due->due <= now) {
      std::function<void()> run = std::move(due->run);
      tasks_.erase(due);
      running_ = true;
      lock.unlock();
      run();
      lock.lock();
      running_ = false;
      settled_.notify_all();
      continue;
    }
    // What was due when the worker was told to stop has run (an event
    // logged just before the app quits is kept); what is not due yet goes.
    if (stopping_) break;
    // Asleep until a task is posted or the next one falls due.
    clockWait_.Wait(lock, due == tasks_.end() ? WorkerClockWait::kNoDeadline : due->due);
  }
}

}  // namespace Tidekit::Desktop
