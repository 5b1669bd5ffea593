/*
 * Delays an action by queueing a check that queues itself again until the real-time clock reaches
 * a fixed end.
 */
#include "sdk/analytics/MainThreadWait.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "sdk/core/MainThreadActionContainer.h"

namespace Tidekit::Analytics {

namespace {

double RealTime() { return engine::Engine::CurrentOrNull() ? engine::Time::realtimeSinceStartup() : 0.0; }

void Poll(double end, std::shared_ptr<std::function<void()>> action) {
  if (RealTime() >= end) {
    (*action)();
    return;
  }
  // The shared pointer lets each new round copy a pointer instead of the action and whatever it
  // captured.
  MainThreadActionContainer::AddActionOnUpdate([end, action] { Poll(end, action); });
}

}  // namespace

void RunAfterRealtime(double seconds, std::function<void()> action) {
  if (!action) return;
  if (seconds <= 0) {
    action();
    return;
  }
  const double end = RealTime() + seconds;
  MainThreadActionContainer::AddActionOnUpdate(
      [end, shared = std::make_shared<std::function<void()>>(std::move(action))] { Poll(end, shared); });
}

}  // namespace Tidekit::Analytics
