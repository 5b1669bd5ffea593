#pragma once
// Creative: hides its object once play starts (the game master's StartFlag),
// so what it carries is seen only before the tool is in the player's hand.
#include "engine/scene/Component.h"

namespace Velmora {

class Creative : public engine::Behaviour {
 public:
  void Update() override;
};

}  // namespace Velmora
