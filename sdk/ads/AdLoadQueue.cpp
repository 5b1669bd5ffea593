/*
 * Queues ad loads with a running number, and copies each one out before pop() destroys its entry.
 */
#include "sdk/ads/AdLoadQueue.h"

namespace Tidekit::Ads {

void AdLoadQueue::Push(int priority, std::function<void()> load) {
  queue_.push({priority, nextSequence_++, std::move(load)});
}

std::function<void()> AdLoadQueue::PopNext() {
  if (queue_.empty()) return {};
  auto load = queue_.top().load;
  queue_.pop();
  return load;
}

}  // namespace Tidekit::Ads
