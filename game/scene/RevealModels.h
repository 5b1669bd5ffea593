#pragma once
// RevealModels: the 3D pieces of the reveal screens, made of procedural
// solids — the coin bundle of the coin bonus, a preview of each clinic-room
// item, the turning shine and the two backdrops.
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmora::RevealModels {

/// Fits a model for show: moves its children so that what it draws (all
/// skins included) is centred on its origin, and scales it so that its
/// longest side is `size`.
void FitForShow(engine::GameObject& model, float size);

/// The materials the pieces use (idempotent).
void RegisterMaterials();
/// A stack of gold coins.
engine::GameObject& CoinBundle(engine::Transform& parent);
/// A model of a clinic-room item (None: an empty object).
engine::GameObject& RoomItem(ClinicRoomSkin skin, engine::Transform& parent);
/// A sunburst of rays in the xy plane, facing -z, to turn about z.
engine::GameObject& Shine(engine::Transform& parent);
/// A wide sheet in the xy plane facing -z, in the backdrop's material.
engine::GameObject& Backdrop(const char* name, const char* material, engine::Transform& parent);

}  // namespace Velmora::RevealModels
