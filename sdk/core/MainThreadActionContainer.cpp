/*
 * Three static queues, each with its own mutex, hand callbacks to the engine's main thread. The
 * Add methods either run an action directly or append it to a queue, and Update, LateUpdate and
 * FixedUpdate drain one queue each. InitValidly records which thread counts as main; a process
 * reset, or the end of the registered dispatcher, erases that record, and from then on actions are
 * queued even when the caller asked to run them at once.
 */
#include "sdk/core/MainThreadActionContainer.h"

#include <utility>

#include "sdk/core/ProcessStatics.h"

namespace Tidekit {
namespace {

// Ids count up from 1, far from kUnknownThreadId, so IsInMainThread stays false until InitValidly
// has stored an id.
std::atomic<int32_t> gNextThreadId{1};

void RegisterDispatcherReset();

MainThreadActionContainer::ActionContainer& Container(int which) {
  static MainThreadActionContainer::ActionContainer containers[3];
  // The static initializer runs once, so the reset is registered on the first access to a queue.
  // Registering only stores the lambda; if it ran here, its call to Container would re-enter this
  // initialization.
  static const bool registered = (RegisterDispatcherReset(), true);
  (void)registered;
  return containers[which];
}

void RegisterDispatcherReset() {
  static int key;
  ProcessStatics::Register(&key, [] {
    for (int i = 0; i < 3; ++i) Container(i).Clear();
    MainThreadActionContainer::ForgetMainThread();
  });
}

}  // namespace

int32_t MainThreadActionContainer::CurrentThreadId() {
  thread_local int32_t id = gNextThreadId.fetch_add(1, std::memory_order_relaxed);
  return id;
}

void MainThreadActionContainer::ActionContainer::Add(Action action) {
  if (!action) return;
  std::lock_guard<std::mutex> lock(mutex_);
  actions_.push_back(std::move(action));
  hasActions_.store(true, std::memory_order_release);
}

void MainThreadActionContainer::ActionContainer::Invoke() {
  // Avoids the lock on frames with nothing queued. An action whose Add this read just misses stays
  // in actions_ for the next Invoke.
  if (!hasActions_.load(std::memory_order_acquire)) return;
  std::vector<Action> copied;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    copied.swap(actions_);
    // Cleared under the same lock as the swap. Done after unlocking, it could overwrite the true
    // set by an Add in between and strand that action until another Add.
    hasActions_.store(false, std::memory_order_release);
  }
  // Actions queued by these actions land in actions_ and run next frame.
  for (Action& a : copied) a();
}

void MainThreadActionContainer::ActionContainer::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  actions_.clear();
  hasActions_.store(false, std::memory_order_release);
}

MainThreadActionContainer::ActionContainer& MainThreadActionContainer::actionContainerOnUpdate() {
  return Container(0);
}
MainThreadActionContainer::ActionContainer& MainThreadActionContainer::actionContainerAfterUpdate() {
  return Container(1);
}
MainThreadActionContainer::ActionContainer& MainThreadActionContainer::actionContainerOnPhysicsStep() {
  return Container(2);
}

void MainThreadActionContainer::Add(ActionContainer& container, Action action, bool invokesIfInMainThread) {
  if (!action) return;
  // Running at once overtakes whatever already waits in the queue, so a caller that needs the
  // order of adding must leave the flag false.
  if (invokesIfInMainThread && IsInMainThread()) {
    action();
    return;
  }
  container.Add(std::move(action));
}

void MainThreadActionContainer::AddActionOnUpdate(Action action, bool invokesIfInMainThread) {
  Add(actionContainerOnUpdate(), std::move(action), invokesIfInMainThread);
}
void MainThreadActionContainer::AddActionAfterUpdate(Action action, bool invokesIfInMainThread) {
  Add(actionContainerAfterUpdate(), std::move(action), invokesIfInMainThread);
}
void MainThreadActionContainer::AddActionOnPhysicsStep(Action action, bool invokesIfInMainThread) {
  Add(actionContainerOnPhysicsStep(), std::move(action), invokesIfInMainThread);
}

void MainThreadActionContainer::EnsureStarted() { (void)Instance(); }

void MainThreadActionContainer::InitValidly() {
  isRegisteredInstance_ = true;
  // Touch the containers so their reset is registered before any run ends.
  (void)actionContainerOnUpdate();
  mainThreadId_.store(CurrentThreadId(), std::memory_order_release);
  DontDestroyOnLoad();
}

void MainThreadActionContainer::Update() { actionContainerOnUpdate().Invoke(); }
void MainThreadActionContainer::LateUpdate() { actionContainerAfterUpdate().Invoke(); }
void MainThreadActionContainer::FixedUpdate() { actionContainerOnPhysicsStep().Invoke(); }

void MainThreadActionContainer::ForgetMainThread() { mainThreadId_.store(kUnknownThreadId, std::memory_order_release); }

// An instance whose InitValidly never ran leaves the stored id alone, so destroying it does not
// unregister the main thread.
void MainThreadActionContainer::OnDestroy() {
  // With the dispatcher gone nothing runs the queues: every action is
  // queued again until a new dispatcher starts.
  if (isRegisteredInstance_) ForgetMainThread();
}

}  // namespace Tidekit
