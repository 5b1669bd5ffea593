#pragma once
// MixerAudioBackend: plays the engine's voices through SDL_mixer. Every
// clip is synthesised by name (ClipSynth) when first needed — the game's
// effects all at start-up — and each voice gets a mixer channel. Pitch is
// applied when a voice starts (the clip is resampled once per pitch).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace platform::desktop {

class MixerAudioBackend final : public engine::AudioBackend {
 public:
  ~MixerAudioBackend() override;

  /// Opens the audio device; null with `error` set when there is none.
  static std::unique_ptr<MixerAudioBackend> Open(std::string* error);

  void Play(const engine::VoiceStart& voice) override;
  void Stop(engine::VoiceId voice) override;
  void SetPaused(engine::VoiceId voice, bool paused) override;
  void SetVolume(engine::VoiceId voice, float volume) override;
  void SetPitch(engine::VoiceId voice, float pitch) override;
  void SetLoop(engine::VoiceId voice, bool loop) override;

  /// Holds or resumes every channel (the application suspended).
  void PauseAll(bool paused);

  /// A channel sounding now: its clip, its mixer volume (0..128) and
  /// whether it loops.
  struct Sounding {
    std::string clip;
    int volume = 0;
    bool loop = false;
  };
  /// Every channel sounding now (what the device is being given).
  [[nodiscard]] std::vector<Sounding> SoundingChannels() const;

 private:
  MixerAudioBackend() = default;
  struct Samples {
    std::vector<int16_t> pcm;
    bool seamlessLoop = false;
  };
  const Samples& SamplesFor(const std::string& clip, float pitch);
  [[nodiscard]] int ChannelOf(engine::VoiceId voice) const;
  void Release(int channel);

  std::map<std::pair<std::string, int>, Samples> samples_;  // by clip and pitch in percent
  struct Channel {
    engine::VoiceId voice = 0;
    Mix_Chunk* chunk = nullptr;  // a view into samples_, freed when the channel is reused
    std::string clip;
    bool loop = false;
  };
  std::vector<Channel> channels_;
  std::map<engine::VoiceId, int> voiceChannel_;
};

}  // namespace platform::desktop
