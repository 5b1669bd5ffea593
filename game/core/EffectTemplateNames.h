#pragma once
// The names of the effect templates the scene registers as engine prefabs
// (game/scene/EffectPrefabs) and MyTemplateManager hands out: what the game
// asks for by name, below the builders that make them.
namespace Velmora::EffectTemplateNames {

inline constexpr const char* ConfettiBlastRainbow = "ConfettiBlastRainbow";
inline constexpr const char* DustDirtyPoof = "DustDirtyPoof";
inline constexpr const char* CoinEffect = "CoinEffect";
inline constexpr const char* BuyFurniture = "BuyFurniture";
inline constexpr const char* ClinicRoomSkinKirakira = "ClinicRoomSkinKirakira";

}  // namespace Velmora::EffectTemplateNames
