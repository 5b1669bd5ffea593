#pragma once
// What draws a frame of the engine's render and UI models (the desktop
// renderer, or nothing in headless runs).
namespace engine {

class Engine;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Render(Engine& engine) = 0;
};

}  // namespace engine
