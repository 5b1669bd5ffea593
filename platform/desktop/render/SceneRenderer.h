#pragma once
// SceneRenderer: draws the 3D part of a gathered frame with OpenGL — the
// sky or clear colour, opaque meshes, transparent meshes back to front,
// line ribbons and particle billboards — lit by the frame's lights and the
// scene's ambient light, under its fog.
#include <string>
#include <vector>

#include "engine/render/RenderFrame.h"
#include "platform/desktop/render/GlProgram.h"
#include "platform/desktop/render/GpuMeshCache.h"

namespace engine {
class Camera;
}

namespace platform::desktop {

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Compiles the programs; false with `error` set.
  bool Init(std::string* error);
  /// Draws `frame` into the bound viewport of the game's screen size.
  void Draw(const engine::RenderFrame& frame, long long frameNumber);

 private:
  struct SpriteVertex {
    float x, y, z, u, v, r, g, b, a;
  };
  void DrawSky(const engine::RenderFrame& frame, const engine::Matrix4x4& viewProj);
  void SetLighting(const engine::RenderFrame& frame, const engine::Vector3& cameraPos);
  /// The opaque pass (sorted near to far), or the transparent one.
  void DrawMeshes(const engine::RenderFrame& frame, const engine::Matrix4x4& view, long long frameNumber, bool opaque);
  void DrawLines(const engine::RenderFrame& frame, const engine::Vector3& cameraPos);
  void DrawParticles(const engine::RenderFrame& frame, const engine::Matrix4x4& view);
  void FlushSprites(int shape);
  void SetFog(GlProgram& program, const engine::RenderFrame& frame, bool lit);

  GlProgram lit_, sky_, sprite_;
  GpuMeshCache meshes_;
  GLuint emptyVao_ = 0;
  GLuint spriteVao_ = 0, spriteVbo_ = 0;
  size_t spriteCapacity_ = 0;
  std::vector<SpriteVertex> sprites_;
  std::vector<size_t> opaqueOrder_, transparentOrder_;
  engine::Matrix4x4 viewProj_{1.0f};
};

}  // namespace platform::desktop
