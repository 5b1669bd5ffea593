#pragma once
// A gate that holds another thread (a writer's, a service's) inside one task
// until the test opens it, so the test knows that thread is busy and what
// it was handed meanwhile waits.
//
//   velmora_test::ThreadGate gate;
//   network.Post(0, [&gate] { gate.Hold(); });   // on the service's thread
//   gate.WaitUntilHeld();                        // on the test's
//   ...                                          // the thread is busy here
//   gate.Open();
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace velmora_test {

class ThreadGate {
 public:
  /// On the held thread: waits until the gate is opened.
  void Hold() {
    std::unique_lock lock(mutex_);
    Enter();
    changed_.wait(lock, [&] { return open_; });
  }
  /// On the held thread: waits until the gate is opened, at most `limit`;
  /// past it the thread goes on and GaveUp() tells so. For a test whose
  /// fault would otherwise be a hang.
  void Hold(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    Enter();
    if (!changed_.wait_for(lock, limit, [&] { return open_; })) gaveUp_ = true;
  }
  /// On the test's thread: waits until a thread is held.
  void WaitUntilHeld() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  /// Whether a held thread's limit ran out before the gate opened.
  [[nodiscard]] bool GaveUp() {
    std::lock_guard lock(mutex_);
    return gaveUp_;
  }

 private:
  void Enter() {
    entered_ = true;
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool open_ = false;
  bool gaveUp_ = false;
};

}  // namespace velmora_test
