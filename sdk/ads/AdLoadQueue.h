#pragma once
// AdLoadQueue: the SDK loads waiting for their turn. The ad manager takes
// one per turn of its load loop, the highest priority first and, among
// equal priorities, the one queued first. Nothing is merged: the same load
// queued twice runs twice.
#include <cstddef>
#include <functional>
#include <queue>
#include <vector>

namespace Tidekit::Ads {

class AdLoadQueue {
 public:
  void Push(int priority, std::function<void()> load);
  /// The next load, taken off the queue; empty when none waits.
  std::function<void()> PopNext();
  [[nodiscard]] size_t size() const { return queue_.size(); }
  [[nodiscard]] bool empty() const { return queue_.empty(); }

 private:
  struct Entry {
    int priority;
    long long sequence;
    std::function<void()> load;
    bool operator<(const Entry& o) const {
      return priority != o.priority ? priority < o.priority : sequence > o.sequence;
    }
  };
  std::priority_queue<Entry> queue_;
  long long nextSequence_ = 0;
};

}  // namespace Tidekit::Ads
