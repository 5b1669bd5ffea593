/*
 * Models one main voice and a set of one-shots, and mirrors them to the backend when there is one.
 * Play, Stop and the setters change the model and pass the change on; Update drives Advance, which
 * counts time and ends voices that have run out. Because the timing lives here, it also works
 * without a backend. The listener's pause freezes everything, while the source's own pause holds
 * only the main voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

AudioBackend* Backend() { return AudioSystem::Current().backend(); }

}  // namespace

void AudioSource::set_loop(bool loop) {
  loop_ = loop;
  // Voice id 0 means no main voice. One-shots are left out, as they never loop.
  if (voice_)
    if (auto* b = Backend()) b->SetLoop(voice_, loop);
}

void AudioSource::set_volume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  RefreshVoices();
}

void AudioSource::set_mute(bool mute) {
  mute_ = mute;
  RefreshVoices();
}

void AudioSource::set_pitch(float pitch) {
  // The floor keeps the division by pitch in PlayOneShot away from zero.
  pitch_ = pitch > 0.01f ? pitch : 0.01f;
  if (auto* b = Backend()) {
    if (voice_) b->SetPitch(voice_, pitch_);
    for (auto& s : oneShots_) b->SetPitch(s.id, pitch_);
  }
}

float AudioSource::effectiveVolume(float scale) const {
  if (mute_) return 0.0f;
  // The product is clamped before the listener's volume applies: volume 0.5 with scale 3 gives 1,
  // and a listener at 0.5 makes it 0.5.
  return std::clamp(volume_ * scale, 0.0f, 1.0f) * AudioSystem::Current().volume();
}

bool AudioSource::voicePaused() const { return paused_ || AudioSystem::Current().paused(); }

// Needs a clip when there is a backend. The id is taken even without one, so voice_ is nonzero
// either way.
void AudioSource::StartVoice(float at) {
  voice_ = AudioSystem::Current().NextVoiceId();
  AudioBackend* b = Backend();
  if (!b) return;
  b->Play({voice_, clip->name, clip->length, at, loop_, effectiveVolume(), pitch_, false});
  // A voice started during a pause must be held at once, or it would sound until the next refresh.
  if (voicePaused()) b->SetPaused(voice_, true);
}

void AudioSource::StopVoice() {
  if (voice_)
    if (auto* b = Backend()) b->Stop(voice_);
  voice_ = 0;
}

void AudioSource::Play() {
  if (!clip) {
    Log::Warning("AudioSource.Play: no clip on " + gameObject().name());
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource.Play: cannot play a disabled audio source (" + gameObject().name() + ")");
    return;
  }
  StopVoice();
  playing_ = true;
  // Cleared before StartVoice, which would otherwise start the new voice paused.
  paused_ = false;
  time_ = 0;
  // Advance skips this frame, whose delta covers time before the clip began.
  startedFrame_ = Time::frameCount();
  StartVoice(0);
}

void AudioSource::Stop() {
  StopVoice();
  playing_ = false;
  paused_ = false;
  time_ = 0;
  if (auto* b = Backend())
    for (auto& s : oneShots_) b->Stop(s.id);
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  if (voice_)
    if (auto* b = Backend()) b->SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // Sends the combined state, not false: the listener may still be paused.
  if (voice_)
    if (auto* b = Backend()) b->SetPaused(voice_, voicePaused());
}

void AudioSource::PlayOneShot(const AudioClipPtr& shot, float volumeScale) {
  if (!shot) {
    Log::Warning("AudioSource.PlayOneShot: no clip given on " + gameObject().name());
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource.PlayOneShot: cannot play a disabled audio source (" + gameObject().name() + ")");
    return;
  }
  VoiceId id = AudioSystem::Current().NextVoiceId();
  // Counted from the next frame, like Play.
  oneShots_.push_back({id, shot->length / pitch_, volumeScale});
  oneShotFrames_.push_back(Time::frameCount());
  if (auto* b = Backend()) {
    b->Play({id, shot->name, shot->length, 0, false, effectiveVolume(volumeScale), pitch_, true});
    // Only the listener's pause matters here; a source paused by Pause still plays one-shots.
    if (AudioSystem::Current().paused()) b->SetPaused(id, true);
  }
}

void AudioSource::set_time(float seconds) {
  float length = clip ? clip->length : 0.0f;
  time_ = std::clamp(seconds, 0.0f, length);
  if (!playing_) return;
  // The backend has no seek, so the voice is replaced by a new one that starts at the given time.
  StopVoice();
  StartVoice(time_);
  if (paused_ && voice_)
    if (auto* b = Backend()) b->SetPaused(voice_, true);
}

void AudioSource::RefreshVoices() {
  AudioBackend* b = Backend();
  if (!b) return;
  if (voice_) {
    b->SetVolume(voice_, effectiveVolume());
    b->SetPaused(voice_, voicePaused());
  }
  bool listenerPaused = AudioSystem::Current().paused();
  for (auto& s : oneShots_) {
    b->SetVolume(s.id, effectiveVolume(s.volumeScale));
    b->SetPaused(s.id, listenerPaused);
  }
}

void AudioSource::Advance(float seconds) {
  if (AudioSystem::Current().paused() || seconds <= 0) return;
  long long frame = Time::frameCount();
  if (playing_ && !paused_ && startedFrame_ != frame) {
    float length = clip ? clip->length : 0.0f;
    // Position is in clip seconds: 0.5 s of real time at pitch 2 moves it by 1 s.
    time_ += seconds * pitch_;
    if (time_ >= length) {
      // A looping clip keeps its overshoot: 2.5 s in a 2 s clip becomes 0.5. A zero length must
      // take the other branch, since fmod by zero gives NaN.
      if (loop_ && length > 0) {
        time_ = std::fmod(time_, length);
      } else {
        StopVoice();
        playing_ = false;
        time_ = 0;
      }
    }
  }
  AudioBackend* b = Backend();
  for (size_t i = 0; i < oneShots_.size();) {
    if (oneShotFrames_[i] != frame) oneShots_[i].remaining -= seconds;
    // The small tolerance ends a one-shot whose remainder is only float rounding.
    if (oneShots_[i].remaining <= 1e-6f) {
      if (b) b->Stop(oneShots_[i].id);
      // The next one-shot slides into slot i, so i is not advanced.
      oneShots_.erase(oneShots_.begin() + static_cast<long>(i));
      oneShotFrames_.erase(oneShotFrames_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

void AudioSource::Awake() {
  AudioSystem::Current().Register(*this);
  registered_ = true;
}

void AudioSource::OnEnable() {
  // Runs on every enable, so a source that is disabled and enabled again restarts its clip.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Unscaled time, so the game's time scale does not alter how long clips last.
void AudioSource::Update() { Advance(Time::unscaledDeltaTime()); }

void AudioSource::OnBeforeDestroy() {
  Stop();
  // A source whose Awake never ran was not registered.
  if (registered_) AudioSystem::Current().Unregister(*this);
  registered_ = false;
}

}  // namespace engine
