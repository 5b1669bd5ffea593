#include "game/core/BaseCharacter.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace Velmora {

void BaseCharacter::SetSkin(const engine::MaterialPtr& material) { Replace(DefaultSkinMaterial, material); }

void BaseCharacter::SetHair(const engine::MaterialPtr& material) { Replace(DefaultHairMaterial, material); }

void BaseCharacter::Replace(const engine::MaterialPtr& from, const engine::MaterialPtr& to) {
  if (!to || !from || to == from) return;
  for (engine::MeshRenderer* renderer : gameObject().GetComponentsInChildren<engine::MeshRenderer>(false)) {
    if (!renderer->enabled()) continue;
    std::vector<engine::MaterialPtr> slots = renderer->sharedMaterials();
    bool changed = false;
    for (auto& slot : slots)
      if (slot == from) {
        slot = to;
        changed = true;
      }
    if (changed) renderer->set_sharedMaterials(std::move(slots));
  }
}

}  // namespace Velmora
