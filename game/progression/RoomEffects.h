#pragma once
// The room screens' effects: a copy of one of the scene's effect templates
// (the purchase burst, the room-item sparkle) played at a point and removed
// after a while.
#include <string>

#include "engine/math/Math.h"

namespace Velmora::RoomEffects {

/// The template names, from the template manager when it is in the scene,
/// otherwise the registered prefabs of the same job.
[[nodiscard]] std::string BuyFurnitureTemplate();
[[nodiscard]] std::string ClinicRoomSkinKirakiraTemplate();

/// Plays a copy of `templateName` at `position`; removes it after
/// `lifetimeSeconds`. Nothing when the template is unknown.
void Play(const std::string& templateName, const engine::Vector3& position, float lifetimeSeconds);

}  // namespace Velmora::RoomEffects
