#pragma once
// WebAudioBackend: plays the engine's voices in the browser through
// Emscripten's OpenAL (Web Audio underneath), with the same synthesised
// clips as the desktop (ClipSynth), each clip a buffer made when first
// needed, each voice an OpenAL source. The browser keeps a page's audio
// suspended until the player touches it: Unlock() (from a touchend or
// mousedown handler, the gestures that count) resumes it.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace platform::web {

class WebAudioBackend final : public engine::AudioBackend {
 public:
  ~WebAudioBackend() override;
  /// Opens the audio device; null with `error` set when there is none.
  static std::unique_ptr<WebAudioBackend> Open(std::string* error);

  void Play(const engine::VoiceStart& voice) override;
  void Stop(engine::VoiceId voice) override;
  void SetPaused(engine::VoiceId voice, bool paused) override;
  void SetVolume(engine::VoiceId voice, float volume) override;
  void SetPitch(engine::VoiceId voice, float pitch) override;
  void SetLoop(engine::VoiceId voice, bool loop) override;

  /// Holds or resumes every voice (the page hidden or shown).
  void PauseAll(bool paused);
  /// Resumes the page's audio context; call from a user gesture's handler.
  static void Unlock();
  /// Whether the page's audio context runs (after a gesture).
  [[nodiscard]] static bool Running();
  /// Once a frame: starts the looping voices asked for while the page's
  /// audio was still locked (one-shot effects of that time are dropped, as
  /// the browser would have dropped them).
  void Pump();

 private:
  WebAudioBackend() = default;
  unsigned BufferFor(const std::string& clip);
  void ReapFinished();

  void* device_ = nullptr;
  void* context_ = nullptr;
  std::map<std::string, unsigned> buffers_;
  std::map<engine::VoiceId, unsigned> sources_;
  std::map<engine::VoiceId, engine::VoiceStart> waiting_;
  /// Voices the engine paused: they stay paused when the page comes back.
  std::set<engine::VoiceId> pausedByEngine_;
};

}  // namespace platform::web
