#pragma once
// NullAudioBackend: plays nothing, but keeps the voices it was asked for,
// so headless runs and tests can see what would sound.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
 public:
  struct Voice {
    VoiceStart start;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
  };

  void Play(const VoiceStart& voice) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;

  /// Voices started and not yet stopped.
  [[nodiscard]] const std::map<VoiceId, Voice>& voices() const { return voices_; }
  /// Names of every clip ever started, in order.
  [[nodiscard]] const std::vector<std::string>& played() const { return played_; }
  [[nodiscard]] int CountPlaying(const std::string& clip) const;

 private:
  std::map<VoiceId, Voice> voices_;
  std::vector<std::string> played_;
};

}  // namespace engine
