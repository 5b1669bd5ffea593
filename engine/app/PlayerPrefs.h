#pragma once
// Plain preferences: a JSON file in the persistent data directory.
// (Skeleton: filled in with the application module.)
#include <string>

namespace engine {

class PlayerPrefs {
 public:
  explicit PlayerPrefs(std::string path) : path_(std::move(path)) {}
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace engine
