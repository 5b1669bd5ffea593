#pragma once
// PriorityAction: a parameterless action with an integer priority; ordered
// by priority, ascending. The ad manager queues its load requests this way.
#include <functional>

namespace Tidekit {

struct PriorityAction {
  int Priority = 0;
  std::function<void()> Action;

  [[nodiscard]] static PriorityAction Create(int priority, std::function<void()> action) {
    return {priority, std::move(action)};
  }
  /// Calls the action when it is set.
  void Invoke() const {
    if (Action) Action();
  }
  /// Negative, zero or positive as this priority is below, equal to or above.
  [[nodiscard]] int CompareTo(const PriorityAction& other) const {
    return Priority < other.Priority ? -1 : Priority > other.Priority ? 1 : 0;
  }
  friend bool operator<(const PriorityAction& a, const PriorityAction& b) { return a.Priority < b.Priority; }
};

}  // namespace Tidekit
