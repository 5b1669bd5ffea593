#pragma once
// ClinicRoomSkinFloorStation: the station (chair, lamp and instruments): its first upgrade costs 30, not 60.
#include "game/progression/ClinicRoomSkinFloorBase.h"

namespace Velmora {

class ClinicRoomSkinFloorStation : public ClinicRoomSkinFloorBase {
 public:
  static inline const std::vector<int> StationMoneyCost = {0,    30,   100,  300,  500,   800,
                                                           1200, 3000, 5000, 8000, 12000, 20000};
  [[nodiscard]] const std::vector<int>& MoneyCost() const override { return StationMoneyCost; }
  [[nodiscard]] ClinicRoomSkinType Type() const override { return ClinicRoomSkinType::Station; }
};

}  // namespace Velmora
