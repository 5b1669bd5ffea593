#pragma once
// SdkEvent<Args...>: an event listeners can be added to and removed from;
// Invoke calls every listener in the order added. A listener added or
// removed while the event runs takes effect from the next Invoke.
#include <functional>
#include <utility>
#include <vector>

namespace Tidekit {

template <class... Args>
class SdkEvent {
 public:
  using Listener = std::function<void(Args...)>;
  /// Returns an id for Remove.
  int Add(Listener listener) {
    int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void Remove(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { listeners_.clear(); }
  [[nodiscard]] size_t size() const { return listeners_.size(); }
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& e : copy)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace Tidekit
