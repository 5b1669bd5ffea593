#pragma once
// KeepUpright: holds a label level on screen while the thing it sits on
// turns (the roulette's multipliers ride the wheel but always read the
// right way up). It runs after the frame's tweens, so the spin of the
// frame is already applied when it straightens the label.
#include "engine/scene/Component.h"

namespace Velmora {

class KeepUpright : public engine::Behaviour {
 public:
  /// Cancels the rotation of every ancestor: the label's world rotation is none.
  void Straighten();

  void OnEnable() override { Straighten(); }
  void LateUpdate() override { Straighten(); }
};

}  // namespace Velmora
