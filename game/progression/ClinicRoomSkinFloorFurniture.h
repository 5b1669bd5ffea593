#pragma once
// ClinicRoomSkinFloorFurniture: the furniture (cabinets, shelves, benches).
#include "game/progression/ClinicRoomSkinFloorBase.h"

namespace Velmora {

class ClinicRoomSkinFloorFurniture : public ClinicRoomSkinFloorBase {
 public:
  [[nodiscard]] ClinicRoomSkinType Type() const override { return ClinicRoomSkinType::Furniture; }
};

}  // namespace Velmora
