/*
 * Assembles the room part of the scene in an order the later steps depend on: materials, clinic
 * items, the room view, then the screens, one of which takes the finished view. Results are
 * published by name in the SceneContext and, where a game master exists, on it directly. Links to
 * the UIManager wait for a wiring step.
 */
#include "game/scene/RoomBuilder.h"

// RoomBuilder: the clinic room's items and the room view, and the room
// screens laid out by their builders in game/scene/screens/
// (SkinSettingScreenBuilder, RoomViewScreenBuilder).
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "game/core/ClinicRoom.h"
#include "game/core/GameMaster.h"
#include "game/progression/ClinicRoomColorSetting.h"
#include "game/progression/ClinicRoomSkinFloor.h"
#include "game/progression/ClinicRoomSkinFloorBase.h"
#include "game/progression/ClinicRoomSkinFloorUI.h"
#include "game/progression/ClinicRoomSkins.h"
#include "game/progression/RoomItemUpgradeUI.h"
#include "game/progression/SkinSettingUI.h"
#include "game/progression/SkinUpgradeUI.h"
#include "game/scene/RoomBuilderParts.h"
#include "game/scene/SceneContext.h"
#include "game/scene/ToolSkins.h"
#include "game/scene/screens/RoomViewScreenBuilder.h"
#include "game/scene/screens/SkinSettingScreenBuilder.h"
#include "game/ui/UIManager.h"

namespace Velmora {

void RoomBuilder::Build(SceneContext& context) {
  // Both registrations come first because the colour setting below fetches room materials by name.
  RoomBuilderParts::RegisterMaterials();
  ToolSkins::RegisterMaterials();

  // The clinic room's items.
  ClinicRoomSkins& items = RoomBuilderParts::BuildClinicRoomItems(context.Get("ClinicRoomItems"));
  // A room object without the ClinicRoom component is tolerated; the items are then built but not
  // linked to it.
  if (auto* room = context.Get("Room").GetComponent<ClinicRoom>()) room->ClinicRoomSkins = &items;

  // The room view with its floors.
  engine::Transform& camera = context.Get("MainCamera").transform();
  RoomBuilderParts::RoomView view = RoomBuilderParts::BuildRoomView(camera, {RoomViewOffsetX, 0, 0});
  // The component sits on the view's root. Its materials are stored in the order of the list
  // below, so reordering the names changes which index each one has.
  auto& colors = view.view->gameObject().AddComponent<ClinicRoomColorSetting>();
  for (const char* name : {"RoomWall", "RoomFloor", "RoomWoodLight", "RoomWoodDark", "RoomMint", "RoomCoral"})
    colors._Materials.push_back(engine::Materials::Get(name));
  context.Add("ClinicRoomSkinFloor", view.view->gameObject());
  context.Add("ClinicRoomSkinFloorStation", view.station->gameObject());
  // The game master may be absent; the view then stays reachable through the names added above.
  if (GameMaster* gm = context.gameMaster.get()) {
    gm->_ClinicRoomSkinFloor = view.view;
    gm->_ClinicRoomSkinFloorStation = &view.station->gameObject();
  }

  // The screens, inside the safe area.
  engine::Transform& safe = context.safeArea->transform();
  RoomItemUpgradeUI& roomItems = RoomViewScreenBuilder::BuildRoomItemButton(safe);
  ClinicRoomSkinFloorUI& roomView = RoomViewScreenBuilder::Build(safe, view);
  SkinSettingUI& skins = SkinSettingScreenBuilder::Build(context, safe);
  SkinUpgradeUI& skinUpgrade = SkinSettingScreenBuilder::BuildSkinUpgradePanel(safe);
  context.Add("SkinSettingUI", skins.gameObject());
  context.Add("ClinicRoomSkinFloorUI", roomView.gameObject());
  context.Add("RoomItemUpgradeUI", roomItems.gameObject());
  context.Add("SkinUpgradeUI", skinUpgrade.gameObject());

  // The lambda runs after Build has returned, so it captures these Ref handles by value and not
  // the local references.
  engine::Ref<SkinSettingUI> skinsRef(&skins);
  engine::Ref<SkinUpgradeUI> skinUpgradeRef(&skinUpgrade);
  engine::Ref<RoomItemUpgradeUI> roomItemsRef(&roomItems);
  engine::Ref<ClinicRoomSkinFloorUI> roomViewRef(&roomView);
  // GameScene::BuildInto runs this once all builders are done, so it does not matter which of them
  // adds the UIManager.
  context.AddWiring([skinsRef, skinUpgradeRef, roomItemsRef, roomViewRef](SceneContext& ctx) {
    engine::GameObject* managerObject = ctx.Find("UIManager");
    UIManager* ui = managerObject ? managerObject->GetComponent<UIManager>() : nullptr;
    // Without a UIManager, or with an object lacking that component, the screens are left unlinked
    // and nothing else happens.
    if (!ui) return;
    ui->_SkinSettingUI = skinsRef;
    ui->_SkinUpgradeUI = skinUpgradeRef;
    ui->_RoomItemUpgradeUI = roomItemsRef;
    ui->_ClinicRoomSkinFloorUI = roomViewRef;
  });
}

}  // namespace Velmora
