/*
 * Resolves the decoration's anchor points afresh on every call, so an anchor that is unset or gone
 * gives way to the decoration's own transform, and stores its layout scale.
 */
#include "game/progression/ClinicRoomSkinObject.h"

#include "engine/scene/Transform.h"

namespace Velmora {

engine::Transform& ClinicRoomSkinObject::PositionBuyFurniture() const {
  engine::Transform* t = _PositionBuyFurniture.get();
  return t ? *t : transform();
}

engine::Transform& ClinicRoomSkinObject::PositionClinicRoomSkinKirakira() const {
  engine::Transform* t = _PositionClinicRoomSkinKirakira.get();
  return t ? *t : transform();
}

engine::Transform& ClinicRoomSkinObject::PositionCameraLookAt() const {
  engine::Transform* t = _PositionCameraLookAt.get();
  return t ? *t : transform();
}

void ClinicRoomSkinObject::RememberLayoutScale() {
  // A later call may find the object scaled down, so only the first reading counts.
  if (HasLayoutScale) return;
  LayoutScale = transform().localScale();
  HasLayoutScale = true;
}

}  // namespace Velmora
