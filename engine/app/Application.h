#pragma once
// Application facts and lifecycle.
// (Skeleton: filled in with the application module.)
#include <string>

namespace engine {

class Application {
 public:
  explicit Application(std::string persistentDataPath) : persistentDataPath_(std::move(persistentDataPath)) {}
  [[nodiscard]] const std::string& persistentDataPath() const { return persistentDataPath_; }

 private:
  std::string persistentDataPath_;
};

}  // namespace engine
