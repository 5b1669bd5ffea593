#pragma once
// MyGameEvent: an event with zero, one or two arguments (MyGameEvent<>,
// MyGameEvent<T>, MyGameEvent<T1, T2>). Listeners are added and removed by
// the id that adding returns; Invoke calls every listener that was attached
// when it began, in the order they were added, so a listener may add or
// remove listeners (its own included) while the event runs.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace OstrinUtilities {

struct OTUtilities;

namespace detail {

template <class... Args>
struct EventCore {
  struct Entry {
    int id;
    std::function<void(Args...)> fn;
  };
  std::vector<Entry> listeners;
  int nextId = 1;

  int Add(std::function<void(Args...)> fn) {
    int id = nextId++;
    listeners.push_back({id, std::move(fn)});
    return id;
  }
  bool Remove(int id) {
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
      if (it->id == id) {
        listeners.erase(it);
        return true;
      }
    }
    return false;
  }
};

}  // namespace detail

template <class... Args>
class MyGameEvent {
 public:
  using Listener = std::function<void(Args...)>;

  MyGameEvent() : core_(std::make_shared<detail::EventCore<Args...>>()) {}
  MyGameEvent(const MyGameEvent&) = delete;
  MyGameEvent& operator=(const MyGameEvent&) = delete;
  MyGameEvent(MyGameEvent&& other) noexcept : core_(std::move(other.core_)) {
    other.core_ = std::make_shared<detail::EventCore<Args...>>();
  }
  MyGameEvent& operator=(MyGameEvent&& other) noexcept {
    std::swap(core_, other.core_);
    return *this;
  }

  /// Adds a listener and returns its id (0 for an empty listener, which is
  /// not added).
  int AddListener(Listener listener) {
    if (!listener) return 0;
    return core_->Add(std::move(listener));
  }
  /// False when no listener has that id.
  bool RemoveListener(int id) { return core_->Remove(id); }
  void RemoveAllListeners() { core_->listeners.clear(); }
  [[nodiscard]] size_t ListenerCount() const { return core_->listeners.size(); }
  [[nodiscard]] bool HasListeners() const { return !core_->listeners.empty(); }

  /// Calls every listener with the arguments.
  void Invoke(const Args&... args) const {
    if (core_->listeners.empty()) return;
    auto snapshot = core_->listeners;  // keeps the core alive too
    for (auto& entry : snapshot) entry.fn(args...);
  }

 private:
  friend struct OTUtilities;
  std::shared_ptr<detail::EventCore<Args...>> core_;
};

}  // namespace OstrinUtilities
