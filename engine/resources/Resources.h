#pragma once
// Text resources, settings objects and the assets folder.
// (Skeleton: filled in with the resources module.)
#include <string>

namespace engine {

class Resources {
 public:
  explicit Resources(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
  [[nodiscard]] const std::string& assetsDir() const { return assetsDir_; }

 private:
  std::string assetsDir_;
};

}  // namespace engine
