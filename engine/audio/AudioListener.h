#pragma once
// AudioSystem: the audio model's per-run state — the listener's volume and
// pause that apply to every source, the voice ids and the live sources
// (so that a listener change reaches every playing voice). The engine owns
// one (Engine::audio()). AudioListener is the game's facade over it.
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Engine;
class AudioSource;

class AudioSystem {
 public:
  explicit AudioSystem(Engine& engine) : engine_(engine) {}
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// 0..1, multiplies every voice.
  [[nodiscard]] float volume() const { return volume_; }
  void set_volume(float volume);
  /// While paused, no voice advances or sounds (sources keep their state).
  [[nodiscard]] bool paused() const { return paused_; }
  void set_paused(bool paused);

  /// The engine's backend, or null (nothing sounds; timing still runs).
  [[nodiscard]] AudioBackend* backend() const;
  [[nodiscard]] VoiceId NextVoiceId() { return nextVoice_++; }

  // Sources register while alive.
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  [[nodiscard]] const std::vector<AudioSource*>& sources() const { return sources_; }

  [[nodiscard]] static AudioSystem& Current();

 private:
  Engine& engine_;
  float volume_ = 1.0f;
  bool paused_ = false;
  VoiceId nextVoice_ = 1;
  std::vector<AudioSource*> sources_;
};

struct AudioListener {
  [[nodiscard]] static float volume();
  static void set_volume(float volume);
  [[nodiscard]] static bool pause();
  static void set_pause(bool paused);
};

}  // namespace engine
