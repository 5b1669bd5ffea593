#pragma once
// What plays the engine's audio sources (SDL_mixer on the desktop, the null
// backend headless).
namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
};

}  // namespace engine
