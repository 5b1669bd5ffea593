#include "engine/render/RenderFrame.h"

#include <algorithm>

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

void Visit(GameObject& go, const Matrix4x4& parentWorld, RenderFrame& frame) {
  if (!go.activeSelf()) return;
  const Transform& t = go.transform();
  Matrix4x4 world = parentWorld * math::TRS(t.localPosition(), t.localRotation(), t.localScale());
  for (auto& owned : go.components()) {
    Component* c = owned.get();
    if (auto* anim = dynamic_cast<Animator*>(c)) {
      if (anim->enabled()) world = world * anim->pose().matrix();
    }
  }
  for (auto& owned : go.components()) {
    Component* c = owned.get();
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b || !b->enabled()) continue;
    if (auto* r = dynamic_cast<MeshRenderer*>(b)) {
      if (!r->mesh || r->mesh->indices.empty()) continue;
      MaterialPtr m = r->sharedMaterial();
      frame.meshes.push_back({r, r->mesh.get(), world, m && m->isTransparent()});
    } else if (auto* cam = dynamic_cast<Camera*>(b)) {
      frame.cameras.push_back(cam);
    } else if (auto* light = dynamic_cast<Light*>(b)) {
      frame.lights.push_back(light);
    } else if (auto* line = dynamic_cast<LineRenderer*>(b)) {
      if (line->positionCount() >= 2) frame.lines.push_back(line);
    } else if (auto* fx = dynamic_cast<ParticleEffect*>(b)) {
      if (fx->particleCount() > 0) frame.particles.push_back(fx);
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
