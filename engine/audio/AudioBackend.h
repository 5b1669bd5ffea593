#pragma once
// What plays the engine's audio sources (SDL_mixer on the desktop, the null
// backend headless). The engine keeps every voice's timing and state and
// tells the backend only what changes; all volumes given are final (source
// volume × one-shot scale × listener volume, 0 when muted). Calls come on
// the main thread. Stop or SetPaused of a voice that already ended is
// harmless; the engine stops a voice itself when its time is up.
#include <cstdint>
#include <string>

namespace engine {

using VoiceId = uint64_t;

struct VoiceStart {
  VoiceId id = 0;
  std::string clip;     ///< the clip's name
  float length = 0;     ///< seconds at pitch 1
  float startTime = 0;  ///< seconds into the clip
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  bool oneShot = false;  ///< a PlayOneShot voice
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(const VoiceStart& voice) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
};

}  // namespace engine
