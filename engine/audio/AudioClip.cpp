/*
 * Builds shared clips that callers cannot modify, taking a negative length as zero.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->length = std::max(0.0f, lengthSeconds);
  return clip;
}

}  // namespace engine
