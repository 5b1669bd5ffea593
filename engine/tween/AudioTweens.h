#pragma once
// Tweens of audio sources: volume fades. The tween targets the source, so
// it dies with it.
#include "engine/tween/Tween.h"

namespace engine {

class AudioSource;

namespace tween {

/// The source's volume (0..1).
Tween Fade(AudioSource& source, float to, float duration);

}  // namespace tween
}  // namespace engine
