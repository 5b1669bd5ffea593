/*
 * Keeps the requested voices in a map by id, and a separate list of started clips that stopping a
 * voice does not shorten.
 */
#include "platform/headless/NullAudioBackend.h"

namespace engine {

void NullAudioBackend::Play(const VoiceStart& voice) {
  // Starting an id that is already present replaces its voice and clears the pause.
  voices_[voice.id] = {voice, voice.volume, voice.pitch, voice.loop, false};
  played_.push_back(voice.clip);
}

void NullAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  // An unknown or stopped id is ignored, here and in the setters below; operator[] would instead
  // add a voice nobody started.
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

int NullAudioBackend::CountPlaying(const std::string& clip) const {
  int n = 0;
  // Only Stop removes a voice, so a clip that does not loop still counts until it is stopped.
  for (auto& [id, v] : voices_)
    if (v.start.clip == clip && !v.paused) ++n;
  return n;
}

}  // namespace engine
