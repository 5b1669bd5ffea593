#pragma once
// GoldOre: a piece of gold ore, broken like hard wax but paying in coins: each
// hit plays the Coin sound and shows the coins on the tray; its sparkle
// moves with the break and goes out after the last hit. It carries the tag
// "katakuso", so a drill step waits for the ore too.
#include "engine/scene/Ref.h"
#include "game/tools/BreakableWax.h"

namespace engine {
class ParticleEffect;
}

namespace Velmora {

class GoldOre : public BreakableWax {
 public:
  static constexpr float KirakiraStep = 0.1f;
  static constexpr float KirakiraHideSeconds = 0.5f;

  engine::Ref<engine::ParticleEffect> _Kirakira;

 protected:
  [[nodiscard]] bool IsGoldOre() const override { return true; }
  void OnStageShown() override;
  void OnGone() override;
};

}  // namespace Velmora
