#pragma once
// A gate that holds the file writer's thread inside one write until the test
// opens it, so writes handed over meanwhile are known to wait in the queue.
#include <condition_variable>
#include <mutex>
#include <string>

#include "engine/app/FileWriter.h"

namespace velmora_test {

/// Holds the writer's thread inside one write until opened.
class WriterGate {
 public:
  engine::files::FileWriter::Producer Hold(std::string bytes) {
    return [this, bytes](std::string& out, std::string&) {
      std::unique_lock lock(mutex_);
      entered_ = true;
      changed_.notify_all();
      changed_.wait(lock, [&] { return open_; });
      out = bytes;
      return true;
    };
  }
  void WaitUntilHeld() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool open_ = false;
};

}  // namespace velmora_test
