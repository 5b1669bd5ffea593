#pragma once
// Ear: one ear model — the outer lobe and the two inner canals (the single-
// stage canal and the multi-stage one).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
}

namespace Velmora {

class Ear : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Earlobe;
  engine::Ref<engine::GameObject> EarInsideSingle;
  engine::Ref<engine::GameObject> EarInsideMulti;

  /// With both inner models set: shows the multi one for Multi, the single
  /// one otherwise. Without both, nothing changes.
  void SetEarInsideType(EarInsideType earInsideType);
};

}  // namespace Velmora
