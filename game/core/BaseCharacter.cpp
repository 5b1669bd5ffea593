#include "game/core/BaseCharacter.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace Velmora {

bool BaseCharacter::ActiveBelowCharacter(const engine::Transform& t) const {
  for (const engine::Transform* p = &t; p && p != &transform(); p = p->parent())
    if (!p->gameObject().activeSelf()) return false;
  return true;
}

void BaseCharacter::SetSkin(const engine::MaterialPtr& material) { Replace(DefaultSkinMaterial, material); }

void BaseCharacter::SetHair(const engine::MaterialPtr& material) { Replace(DefaultHairMaterial, material); }

void BaseCharacter::Replace(const engine::MaterialPtr& from, const engine::MaterialPtr& to) {
  if (!to || !from || to == from) return;
  // The character itself may still be hidden (Human::Init swaps before it
  // shows it): what counts is that the renderer is on inside the character.
  for (engine::MeshRenderer* renderer : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
    if (!renderer->enabled() || !ActiveBelowCharacter(renderer->transform())) continue;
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
