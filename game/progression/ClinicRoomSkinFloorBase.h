#pragma once
// ClinicRoomSkinFloorBase: one upgrade track of the clinic room (station,
// furniture, decor). Its decorations are its children that are inactive in
// the layout; level L shows the first L - 1 of them, so decoration i (from
// 0) appears at level i + 2, and the floor is at its highest level once L
// is above its number of decorations. Upgrading from level L costs
// MoneyCost()[L] coins.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"

namespace Velmora {

class ClinicRoomSkinObject;

class ClinicRoomSkinFloorBase : public engine::Behaviour {
 public:
  /// Costs of upgrading from level L, indexed by L (index 0 unused). With
  /// twelve entries a floor holds at most ten decorations.
  std::vector<int> DefaultMoneyCost = {0, 60, 100, 300, 500, 800, 1200, 3000, 5000, 8000, 12000, 20000};

  /// The decorations, in child order; rebuilt by SetupSkins.
  std::vector<engine::Ref<ClinicRoomSkinObject>> _Skins;

  [[nodiscard]] virtual const std::vector<int>& MoneyCost() const { return DefaultMoneyCost; }
  /// The cost of upgrading from `level`; 0 past the end of the table.
  [[nodiscard]] int MoneyCostAt(int level) const;
  [[nodiscard]] virtual ClinicRoomSkinType Type() const = 0;

  /// Rebuilds _Skins from the children that are inactive now (call it
  /// before any decoration is shown). Children with no ClinicRoomSkinObject
  /// get one.
  void SetupSkins();
  /// Every decoration off, then decorations 0 to level - 2 on.
  void SetVisibleSkin(int level);
  [[nodiscard]] int SkinCount() const { return static_cast<int>(_Skins.size()); }
  /// The decoration that level `level` adds (index level - 2), or null.
  [[nodiscard]] ClinicRoomSkinObject* SkinForLevel(int level) const;
  [[nodiscard]] bool IsMaxLevel(int level) const { return SkinCount() < level; }

 private:
  bool skinsBuilt_ = false;
};

}  // namespace Velmora
