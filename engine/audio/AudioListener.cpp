/*
 * Keeps the listener's volume and pause and pushes each change to the registered sources, which
 * resend their voices' state to the backend. The static facade forwards to the current engine's
 * instance.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioSystem::set_volume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  // The list holds plain pointers, so a source must unregister before it is destroyed.
  for (AudioSource* s : sources_) s->RefreshVoices();
}

void AudioSystem::set_paused(bool paused) {
  // An unchanged state sends nothing to the backend.
  if (paused_ == paused) return;
  paused_ = paused;
  for (AudioSource* s : sources_) s->RefreshVoices();
}

AudioBackend* AudioSystem::backend() const { return engine_.audioBackend(); }

void AudioSystem::Register(AudioSource& source) {
  // Registering twice keeps one entry, so no source is refreshed twice.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

AudioSystem& AudioSystem::Current() { return Engine::Current().audio(); }

float AudioListener::volume() { return AudioSystem::Current().volume(); }
void AudioListener::set_volume(float volume) { AudioSystem::Current().set_volume(volume); }
bool AudioListener::pause() { return AudioSystem::Current().paused(); }
void AudioListener::set_pause(bool paused) { AudioSystem::Current().set_paused(paused); }

}  // namespace engine
