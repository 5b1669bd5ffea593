#pragma once
// RenderWorld: the render model's per-run state — the scene's lighting and
// fog settings, the material library and the shared procedural meshes. The engine owns one
// (Engine::render()); everything drawn comes from the scene's components.
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Engine;

class RenderWorld {
 public:
  RenderWorld() = default;
  RenderWorld(const RenderWorld&) = delete;
  RenderWorld& operator=(const RenderWorld&) = delete;

  [[nodiscard]] RenderSettings& settings() { return settings_; }
  [[nodiscard]] MaterialLibrary& materials() { return materials_; }
  [[nodiscard]] MeshCache& meshes() { return meshes_; }

  /// The current engine's render world.
  [[nodiscard]] static RenderWorld& Current();

 private:
  RenderSettings settings_;
  MaterialLibrary materials_;
  MeshCache meshes_;
};

}  // namespace engine
