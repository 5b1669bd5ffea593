/*
 * Empties the swab by destroying whatever hangs under its tip collider, and does nothing without a
 * collider.
 */
#include "game/tools/CottonSwab.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/GameObject.h"

namespace Velmora {

void CottonSwab::CleanSwab() {
  auto* collider = _Collider.get();
  if (collider == nullptr) return;
  for (engine::Transform* child : collider->transform().children()) engine::Destroy(child->gameObject());
}

}  // namespace Velmora
