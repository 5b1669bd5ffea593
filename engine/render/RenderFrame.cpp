#include "engine/render/RenderFrame.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// What a behaviour is to the renderer. Worked out with dynamic_cast once
// per concrete type and then looked up by the type's type_info, so a frame
// pays a hash look-up per behaviour instead of a chain of casts. Two
// type_info objects for one type (a type seen through two shared objects)
// only cost a second entry: each entry's kind is still that type's.
enum class GatherKind : std::uint8_t { Other, Animator, Mesh, Camera, Light, Line, Particles };

GatherKind GatherKindOf(Behaviour& b) {
  thread_local std::unordered_map<const std::type_info*, GatherKind> gatherKinds;
  const std::type_info* type = &typeid(b);
  auto it = gatherKinds.find(type);
  if (it != gatherKinds.end()) return it->second;
  GatherKind kind = GatherKind::Other;
  if (dynamic_cast<Animator*>(&b))
    kind = GatherKind::Animator;
  else if (dynamic_cast<MeshRenderer*>(&b))
    kind = GatherKind::Mesh;
  else if (dynamic_cast<Camera*>(&b))
    kind = GatherKind::Camera;
  else if (dynamic_cast<Light*>(&b))
    kind = GatherKind::Light;
  else if (dynamic_cast<LineRenderer*>(&b))
    kind = GatherKind::Line;
  else if (dynamic_cast<ParticleEffect*>(&b))
    kind = GatherKind::Particles;
  gatherKinds.emplace(type, kind);
  return kind;
}

void Visit(GameObject& go, const Matrix4x4& parentWorld, RenderFrame& frame) {
  if (!go.activeSelf()) return;
  const Transform& t = go.transform();
  Matrix4x4 world = parentWorld * math::TRS(t.localPosition(), t.localRotation(), t.localScale());
  // Animator poses move everything the object draws, whatever the order of
  // its components.
  for (auto& owned : go.components()) {
    Behaviour* b = owned->AsBehaviour();
    if (b && GatherKindOf(*b) == GatherKind::Animator && b->enabled())
      world = world * static_cast<Animator*>(b)->pose().matrix();
  }
  for (auto& owned : go.components()) {
    Behaviour* b = owned->AsBehaviour();
    if (!b || !b->enabled()) continue;
    switch (GatherKindOf(*b)) {
      case GatherKind::Mesh: {
        auto* r = static_cast<MeshRenderer*>(b);
        if (!r->mesh || r->mesh->indices.empty()) break;
        MaterialPtr m = r->sharedMaterial();
        frame.meshes.push_back({r, r->mesh.get(), world, m && m->isTransparent()});
        break;
      }
      case GatherKind::Camera: frame.cameras.push_back(static_cast<Camera*>(b)); break;
      case GatherKind::Light: frame.lights.push_back(static_cast<Light*>(b)); break;
      case GatherKind::Line: {
        auto* line = static_cast<LineRenderer*>(b);
        if (line->positionCount() >= 2) frame.lines.push_back(line);
        break;
      }
      case GatherKind::Particles: {
        auto* fx = static_cast<ParticleEffect*>(b);
        if (fx->particleCount() > 0) frame.particles.push_back(fx);
        break;
      }
      case GatherKind::Animator:
      case GatherKind::Other: break;
    }
  }
  for (Transform* child : t.children()) Visit(child->gameObject(), world, frame);
}

}  // namespace

void RenderFrame::Clear() {
  cameras.clear();
  meshes.clear();
  lights.clear();
  lines.clear();
  particles.clear();
  ui.clear();
  settings = nullptr;
}

void GatherRenderFrame(Engine& engine, RenderFrame& frame) {
  ProfileScope profiled(ProfilePhase::RenderPrep);
  frame.Clear();
  const Matrix4x4 identity(1.0f);
  for (auto& go : engine.objects())
    if (!go->transform().parent() && !go->isPendingDestroy()) Visit(*go, identity, frame);
  std::stable_sort(frame.cameras.begin(), frame.cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  frame.settings = &engine.render().settings();
  BuildUiFrame(engine, frame.ui);
}

}  // namespace engine
