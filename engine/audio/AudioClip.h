#pragma once
// AudioClip: a named sound of a known length. The engine keeps time with
// the length; the desktop backend makes the samples for each name.
#include <memory>
#include <string>

namespace engine {

struct AudioClip {
  std::string name;
  float length = 0.0f;  ///< seconds at pitch 1
  [[nodiscard]] static std::shared_ptr<const AudioClip> Create(std::string name, float lengthSeconds);
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
