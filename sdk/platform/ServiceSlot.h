#pragma once
// ServiceSlot<T>: where the application plugs in the backend of one outside
// service (the desktop app its stand-ins, a test its double). The SDK's
// wrappers take the installed service when they are made. Thread-safe.
#include <memory>
#include <mutex>

namespace Tidekit::Platform {

template <class T>
class ServiceSlot {
 public:
  static void Install(std::shared_ptr<T> service) {
    std::lock_guard lock(mutex_);
    service_ = std::move(service);
  }
  /// The installed service, or null when none is.
  [[nodiscard]] static std::shared_ptr<T> Get() {
    std::lock_guard lock(mutex_);
    return service_;
  }
  static void Clear() { Install(nullptr); }

 private:
  static inline std::mutex mutex_;
  static inline std::shared_ptr<T> service_;
};

}  // namespace Tidekit::Platform
