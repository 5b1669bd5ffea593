#pragma once
// RoomBuilderParts: the 3D pieces RoomBuilder makes — the clinic room's nine
// items, the room view with its shell and the three floors' decorations, and
// the skin settings screen's stage (the backdrop and the holder of the
// display models).
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmora {

class ClinicRoomSkins;
class ClinicRoomSkinFloor;
class ClinicRoomSkinFloorBase;

namespace RoomBuilderParts {

/// The room's materials (idempotent).
void RegisterMaterials();

/// The nine room items under `items` (the clinic room's item object), each
/// inactive, and the namesakes of the station decorations that also stand in
/// the clinic room once bought. Adds ClinicRoomSkins to `items`.
ClinicRoomSkins& BuildClinicRoomItems(engine::GameObject& items);

/// Names of the station decorations that have a namesake in the clinic room.
[[nodiscard]] const std::vector<std::string>& StationNamesakes();

struct RoomView {
  ClinicRoomSkinFloor* view = nullptr;
  ClinicRoomSkinFloorBase* station = nullptr;
  ClinicRoomSkinFloorBase* furniture = nullptr;
  ClinicRoomSkinFloorBase* decor = nullptr;
};
/// The room view (inactive), far from the clinic room at `origin`, seen by
/// `camera`: its shell and chair, the camera marker and the three floors
/// with their decorations (inactive), in the order they are bought.
RoomView BuildRoomView(engine::Transform& camera, const engine::Vector3& origin);

struct SkinStage {
  engine::GameObject* backdrop = nullptr;  ///< behind the models, facing the camera
  engine::GameObject* holder = nullptr;    ///< where the display models stand
};
/// The skin settings screen's stage in front of the camera's pose (both
/// objects inactive).
SkinStage BuildSkinStage(const engine::Vector3& cameraPosition, const engine::Quaternion& cameraRotation);

}  // namespace RoomBuilderParts
}  // namespace Velmora
