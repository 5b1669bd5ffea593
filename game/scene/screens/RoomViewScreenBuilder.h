#pragma once
// RoomViewScreenBuilder: the screens of the clinic room — the room view's
// screen ("ROOM" at the left edge, then "BACK" and the three floor upgrade
// buttons) and the room-item upgrade button used when the room view is off.
#include "game/core/GameTypes.h"

namespace engine {
class Transform;
}  // namespace engine

namespace Velmora {

class ButtonUpgradeClinicRoomSkinFloor;
class ClinicRoomSkinFloorBase;
class ClinicRoomSkinFloorUI;
class RoomItemUpgradeUI;
namespace RoomBuilderParts {
struct RoomView;
}  // namespace RoomBuilderParts

class RoomViewScreenBuilder {
 public:
  /// The hidden "ClinicRoomSkinFloorUI" screen filling `safe`, upgrading
  /// the floors of `view`.
  static ClinicRoomSkinFloorUI& Build(engine::Transform& safe, const RoomBuilderParts::RoomView& view);
  /// The hidden "RoomItemUpgradeUI" button at the left edge of `safe`.
  static RoomItemUpgradeUI& BuildRoomItemButton(engine::Transform& safe);

 private:
  static void BuildEnterPanel(ClinicRoomSkinFloorUI& screen, engine::Transform& root);
  static void BuildMainPanel(ClinicRoomSkinFloorUI& screen, engine::Transform& root,
                             const RoomBuilderParts::RoomView& view);
  static ButtonUpgradeClinicRoomSkinFloor& UpgradeButton(engine::Transform& parent, float x, ClinicRoomSkinType type,
                                                         ClinicRoomSkinFloorBase& floor);
};

}  // namespace Velmora
