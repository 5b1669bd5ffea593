#pragma once
// AdEvent<Args...>: a list of handlers raised together. Mediation adapters
// raise their events on whatever thread the ad SDK reports on, so adding,
// removing and raising are safe from any thread; handlers run outside the
// lock, in the order they were added.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Tidekit::Ads {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler handler) {
    std::lock_guard lock(mutex_);
    const int id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
  }
  void Remove(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [&](const auto& h) { return h.first == id; });
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
  }
  [[nodiscard]] bool HasHandlers() const {
    std::lock_guard lock(mutex_);
    return !handlers_.empty();
  }
  /// Raises the event; without handlers nothing happens.
  void Invoke(Args... args) const {
    std::vector<std::pair<int, Handler>> copy;
    {
      std::lock_guard lock(mutex_);
      copy = handlers_;
    }
    for (auto& [id, h] : copy)
      if (h) h(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

}  // namespace Tidekit::Ads
