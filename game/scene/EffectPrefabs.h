#pragma once
// EffectPrefabs: the effect templates of MyTemplateManager as engine prefabs
// (rainbow confetti burst, dust poof, coin burst, furniture bought, room item
// sparkle), registered by name with the engine's prefab registry.
#include "game/core/EffectTemplateNames.h"

namespace Velmora {

class EffectPrefabs {
 public:
  static constexpr const char* ConfettiBlastRainbow = EffectTemplateNames::ConfettiBlastRainbow;
  static constexpr const char* DustDirtyPoof = EffectTemplateNames::DustDirtyPoof;
  static constexpr const char* CoinEffect = EffectTemplateNames::CoinEffect;
  static constexpr const char* BuyFurniture = EffectTemplateNames::BuyFurniture;
  static constexpr const char* ClinicRoomSkinKirakira = EffectTemplateNames::ClinicRoomSkinKirakira;

  /// Registers the five prefabs (again: replaces them).
  static void Register();
};

}  // namespace Velmora
