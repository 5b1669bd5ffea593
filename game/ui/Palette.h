/*
 * Compile-time colour constants, written as red, green, blue and alpha on a scale from 0 to 1. A
 * changed value reaches the code that uses the constant when that code is rebuilt.
 */
#pragma once
// Palette: the game's colours, so the clinic, the HUD and the screens share
// one soft, friendly look.
#include "engine/math/Math.h"

namespace Velmora::Palette {

inline constexpr engine::Color Wall{0.84f, 0.91f, 0.92f, 1};
inline constexpr engine::Color WallAccent{0.72f, 0.87f, 0.86f, 1};
inline constexpr engine::Color Floor{0.80f, 0.68f, 0.55f, 1};
inline constexpr engine::Color Mint{0.55f, 0.85f, 0.78f, 1};
inline constexpr engine::Color Sky{0.60f, 0.80f, 0.95f, 1};
inline constexpr engine::Color Coral{0.98f, 0.55f, 0.50f, 1};
inline constexpr engine::Color Sun{1.00f, 0.84f, 0.35f, 1};
inline constexpr engine::Color Ink{0.20f, 0.24f, 0.30f, 1};
// Full in all channels, so multiplying another colour by it leaves that colour unchanged.
inline constexpr engine::Color White{1, 1, 1, 1};
inline constexpr engine::Color Steel{0.78f, 0.80f, 0.84f, 1};
inline constexpr engine::Color Gold{1.00f, 0.78f, 0.20f, 1};
inline constexpr engine::Color SkinLight{0.98f, 0.82f, 0.70f, 1};
inline constexpr engine::Color SkinDark{0.45f, 0.30f, 0.22f, 1};
inline constexpr engine::Color CanalPink{0.95f, 0.62f, 0.58f, 1};
inline constexpr engine::Color CanalPinkDark{0.52f, 0.30f, 0.32f, 1};
inline constexpr engine::Color Earwax{0.86f, 0.66f, 0.30f, 1};
inline constexpr engine::Color ButtonGreen{0.36f, 0.78f, 0.47f, 1};
inline constexpr engine::Color ButtonBlue{0.35f, 0.62f, 0.93f, 1};
// The one translucent entry: black at 0.55 alpha, which under ordinary alpha blending lets 45% of
// what lies behind show through, so white becomes 0.45 grey.
inline constexpr engine::Color Shade{0, 0, 0, 0.55f};

}  // namespace Velmora::Palette
