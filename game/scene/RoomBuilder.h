#pragma once
// RoomBuilder: the room part of the game scene —
//  - the tool skin settings screen (tool and skin buttons, the backdrop and
//    the six display models) and the small skin upgrade panel;
//  - the clinic room's items (ClinicRoomSkins, under "ClinicRoomItems"),
//    with namesakes of the station decorations that appear in the room
//    during play;
//  - the room view (ClinicRoomSkinFloor): a second clinic with its three
//    floors (station, furniture, decor) and their decorations, placed so the
//    room visibly fills up level by level, and its screen with the three
//    upgrade buttons;
//  - the room-item upgrade button (RoomItemUpgradeUI), used when the room
//    view is off.
// The screens are laid out by SkinSettingScreenBuilder and
// RoomViewScreenBuilder (game/scene/screens/).
// Shared objects it adds to the SceneContext: "SkinSettingUI",
// "ClinicRoomSkinFloor" (the room view), "ClinicRoomSkinFloorStation",
// "ClinicRoomSkinFloorUI", "RoomItemUpgradeUI". Its wiring step hands the
// screens to the UIManager and the room view to the game master.
namespace Velmora {

struct SceneContext;

class RoomBuilder {
 public:
  static void Build(SceneContext& context);
  /// Where the room view stands in the world, far from the clinic room.
  static constexpr float RoomViewOffsetX = 60.0f;
};

}  // namespace Velmora
