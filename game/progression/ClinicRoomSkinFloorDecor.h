#pragma once
// ClinicRoomSkinFloorDecor: the decoration (plants, pictures, rugs).
#include "game/progression/ClinicRoomSkinFloorBase.h"

namespace Velmora {

class ClinicRoomSkinFloorDecor : public ClinicRoomSkinFloorBase {
 public:
  [[nodiscard]] ClinicRoomSkinType Type() const override { return ClinicRoomSkinType::Dector; }
};

}  // namespace Velmora
