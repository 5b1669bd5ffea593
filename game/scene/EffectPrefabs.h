#pragma once
// EffectPrefabs: the effect templates of MyTemplateManager as engine prefabs
// (rainbow confetti burst, dust poof, coin burst, furniture bought, room item
// sparkle), registered by name with the engine's prefab registry.
namespace Velmora {

class EffectPrefabs {
 public:
  static constexpr const char* ConfettiBlastRainbow = "ConfettiBlastRainbow";
  static constexpr const char* DustDirtyPoof = "DustDirtyPoof";
  static constexpr const char* CoinEffect = "CoinEffect";
  static constexpr const char* BuyFurniture = "BuyFurniture";
  static constexpr const char* ClinicRoomSkinKirakira = "ClinicRoomSkinKirakira";

  /// Registers the five prefabs (again: replaces them).
  static void Register();
};

}  // namespace Velmora
