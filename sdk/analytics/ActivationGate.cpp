/*
 * Queues actions under a mutex until Open() swaps the whole queue out and runs it. Timed waiters
 * are also visited by Tick(), which re-queues itself for the next update while any of them is
 * left. A waiter leaves the queue under the lock, either in Open() or in Tick(), so a timed action
 * gets one answer. Actions run with the lock released, because one that calls back into the gate
 * would otherwise deadlock on the non-recursive mutex.
 */
#include "sdk/analytics/ActivationGate.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "sdk/core/MainThreadActionContainer.h"

namespace Tidekit::Analytics {

namespace {
// Without an engine the clock stands at 0, so positive time-outs do not run out.
double GameTime() { return engine::Engine::CurrentOrNull() ? engine::Time::time() : 0.0; }
}  // namespace

std::shared_ptr<ActivationGate> ActivationGate::Create() {
  return std::shared_ptr<ActivationGate>(new ActivationGate());
}

bool ActivationGate::IsOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

void ActivationGate::Run(std::function<void()> action) {
  if (!action) return;
  {
    std::lock_guard lock(mutex_);
    if (!open_) {
      waiters_.push_back({std::move(action), {}, 0, std::nullopt});
      return;
    }
  }
  action();
}

void ActivationGate::Run(std::function<void(bool)> action, double timeoutSeconds) {
  if (!action) return;
  {
    std::lock_guard lock(mutex_);
    if (!open_) {
      Waiter w{{}, std::move(action), timeoutSeconds, std::nullopt};
      // Off the main thread the deadline stays unset and the first Tick() fills it in, so the
      // time-out counts from that tick.
      if (MainThreadActionContainer::IsInMainThread()) w.deadline = GameTime() + timeoutSeconds;
      waiters_.push_back(std::move(w));
      ScheduleTick();
      return;
    }
  }
  action(true);
}

void ActivationGate::Open() {
  std::vector<Waiter> ready;
  {
    std::lock_guard lock(mutex_);
    if (open_) return;
    open_ = true;
    ready.swap(waiters_);
  }
  for (Waiter& w : ready) {
    if (w.action)
      w.action();
    else if (w.timedAction)
      w.timedAction(true);
  }
}

// Caller holds mutex_.
void ActivationGate::ScheduleTick() {
  if (ticking_) return;
  ticking_ = true;
  // A weak pointer, so that a queued tick does not keep the gate alive.
  std::weak_ptr<ActivationGate> weak = weak_from_this();
  MainThreadActionContainer::AddActionOnUpdate([weak] {
    if (auto self = weak.lock()) self->Tick();
  });
}

void ActivationGate::Tick() {
  std::vector<std::function<void(bool)>> expired;
  {
    std::lock_guard lock(mutex_);
    // Cleared before ScheduleTick() below, which would otherwise return early and end the ticking.
    ticking_ = false;
    if (open_) return;
    const double now = GameTime();
    bool timedLeft = false;
    for (auto it = waiters_.begin(); it != waiters_.end();) {
      if (!it->timedAction) {
        ++it;
        continue;
      }
      if (!it->deadline) it->deadline = now + it->timeoutSeconds;
      // Strictly later: a wait of 5 s queued at 10 survives a tick at exactly 15.
      if (now > *it->deadline) {
        expired.push_back(std::move(it->timedAction));
        it = waiters_.erase(it);
      } else {
        timedLeft = true;
        ++it;
      }
    }
    if (timedLeft) ScheduleTick();
  }
  for (auto& action : expired) action(false);
}

}  // namespace Tidekit::Analytics
