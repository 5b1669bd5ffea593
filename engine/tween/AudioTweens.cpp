#include "engine/tween/AudioTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {

Tween Fade(AudioSource& source, float to, float duration) {
  // A plain pointer is safe: the tween is killed before touching a
  // destroyed target.
  AudioSource* s = &source;
  return To([s] { return s->volume(); }, [s](float v) { s->set_volume(v); }, to, duration).SetTarget(s);
}

}  // namespace engine::tween
