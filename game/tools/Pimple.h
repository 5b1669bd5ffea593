#pragma once
// Pimple (tag "Pimple"): the spray cures it in two contacts, shrinking it a
// little after the first; ripe kinds (UmiType 2, 3, 4) vanish at the first.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/tools/PimpleHitPoint.h"

namespace Velmora {

class Pimple : public engine::Behaviour {
 public:
  int _HitPoint = PimpleHitPoint::DefaultHitPoint;
  /// The pimple's kind; its look is Umis[UmiType] for the ripe kinds.
  int UmiType = 0;
  std::vector<engine::Ref<engine::GameObject>> Umis;
  Velmora::PimpleHitPoint PimpleHitPoint = Velmora::PimpleHitPoint::Create(Velmora::PimpleHitPoint::DefaultHitPoint);
  bool NoTrigger = false;

  [[nodiscard]] bool IsRipe() const { return UmiType == 2 || UmiType == 3 || UmiType == 4; }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Velmora
