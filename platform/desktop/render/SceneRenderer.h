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
#include "platform/desktop/render/Shaders.h"

namespace engine {
class Camera;
class Light;
class RenderSettings;
}  // namespace engine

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
  /// The lit program's uniforms, looked up once after it links.
  struct LitLocations {
    GLint viewProj, cameraPos, model, normal, color, emission, smoothness, metallic, pattern, patternColor,
        patternScale, twoSided;
    GLint ambientMode, ambientSky, ambientEquator, ambientGround;
    GLint dirCount, dirDirection, dirColor, pointCount, pointPosition, pointColor, pointRange, pointSpotDir,
        pointSpotCos;
    GLint fogMode, fogColor, fogStart, fogEnd, fogDensity;
  };
  /// The lit program for plain surfaces (0) and the one for patterned ones
  /// (1); each one's frame-wide uniforms (camera,
  /// lights, fog) are written the first time it draws in a frame.
  struct LitProgram {
    GlProgram program;
    LitLocations at{};
    bool frameSet = false;
  };
  struct FogLocations {
    GLint mode, color, start, end, density;
  };
  /// The scene's ambient light as the lit program takes it.
  struct Ambient {
    int mode = 0;  ///< 0 flat, 1 gradient (sky, equator, ground)
    engine::Vector3 sky{0.3f}, equator{0.3f}, ground{0.3f};
  };
  /// The lights the lit program has room for (the first of each kind in the
  /// frame's order).
  struct LightSet {
    static constexpr int kMaxDirectional = 2, kMaxPoint = 4;
    int dirs = 0, points = 0;
    engine::Vector3 dirDirection[kMaxDirectional], dirColor[kMaxDirectional];
    engine::Vector3 pointPosition[kMaxPoint], pointColor[kMaxPoint], spotDirection[kMaxPoint];
    float pointRange[kMaxPoint]{}, spotCos[kMaxPoint]{};
  };

  bool BuildLitPrograms(std::string* error);
  void DrawSky(const engine::RenderFrame& frame, const engine::Matrix4x4& viewProj);
  /// The frame's lighting and fog, worked out once; each lit program takes
  /// them when it first draws (UseLit).
  void SetLighting(const engine::RenderFrame& frame);
  static Ambient AmbientOf(const engine::RenderSettings* settings);
  static LightSet GatherLights(const std::vector<engine::Light*>& lights);
  void UseLit(int variant);
  void UploadFrameUniforms(const LitProgram& lit) const;
  /// The opaque pass (sorted near to far), or the transparent one.
  void DrawMeshes(const engine::RenderFrame& frame, const engine::Matrix4x4& view, long long frameNumber, bool opaque);
  void DrawMesh(const engine::MeshDraw& draw, long long frameNumber);
  void DrawLines(const engine::RenderFrame& frame, const engine::Vector3& cameraPos);
  void DrawParticles(const engine::RenderFrame& frame, const engine::Matrix4x4& view);
  void FlushSprites(int shape);
  static void SetFog(const FogLocations& at, const engine::RenderSettings* settings);

  static constexpr int kLitVariants = 2;
  LitProgram lit_[kLitVariants];
  int currentLit_ = -1;
  GlProgram sky_, sprite_;
  GLint skyInvViewProj_ = -1, skyTop_ = -1, skyHorizon_ = -1, skyBottom_ = -1;
  GLint spriteViewProj_ = -1, spriteCameraPos_ = -1, spriteShape_ = -1;
  FogLocations spriteFog_{};
  GpuMeshCache meshes_;
  GLuint emptyVao_ = 0;
  GLuint spriteVao_ = 0, spriteVbo_ = 0;
  size_t spriteCapacity_ = 0;
  std::vector<SpriteVertex> sprites_;
  std::vector<size_t> opaqueOrder_, transparentOrder_;
  engine::Matrix4x4 viewProj_{1.0f};
  engine::Vector3 cameraPos_{0.0f};
  const engine::RenderSettings* settings_ = nullptr;
  Ambient ambient_;
  LightSet lights_;
};

}  // namespace platform::desktop
