#pragma once
// RenderFrame: everything a renderer draws this frame, gathered from the
// scene in hierarchy order — cameras, lit meshes (with animator motion
// applied to their matrices), lights, lines, particle effects with live
// particles, the scene's render settings, and the UI layers on top.
// Only active objects with enabled components are gathered.
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Engine;
class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleEffect;
class RenderSettings;
struct Mesh;

struct MeshDraw {
  MeshRenderer* renderer = nullptr;
  const Mesh* mesh = nullptr;
  /// The transform's matrix with every animator pose above it applied.
  Matrix4x4 localToWorld{1.0f};
  bool transparent = false;  ///< slot 0's material is transparent
};

struct RenderFrame {
  std::vector<Camera*> cameras;  ///< enabled cameras, ascending depth
  std::vector<MeshDraw> meshes;
  std::vector<Light*> lights;
  std::vector<LineRenderer*> lines;
  std::vector<ParticleEffect*> particles;
  const RenderSettings* settings = nullptr;
  std::vector<UiLayer> ui;
  void Clear();
};

/// Fills `frame` from `engine`'s scene (clearing it first; reuse one frame
/// object to keep allocations down).
void GatherRenderFrame(Engine& engine, RenderFrame& frame);

}  // namespace engine
