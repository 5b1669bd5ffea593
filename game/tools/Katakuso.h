#pragma once
// Katakuso: one lump of hard earwax (tag "katakuso"); n break stages take n
// drill hits. Each hit plays the Rock sound and shows the wax on the tray.
#include "game/tools/BreakableWax.h"

namespace Velmora {

class Katakuso : public BreakableWax {
 protected:
  [[nodiscard]] bool IsGoldOre() const override { return false; }
};

}  // namespace Velmora
