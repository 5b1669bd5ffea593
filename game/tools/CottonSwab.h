#pragma once
// CottonSwab: the tool of cotton steps. Flakes it touches stick around its
// tip (they become children of the tip's collider object) until the swab is
// emptied at the next cotton step or laid on the tray at the stage's end.
// The swab always points at the spot under the cursor (Earpick).
#include "engine/scene/Ref.h"
#include "game/tools/ToolBehaviour.h"

namespace engine {
class CapsuleCollider;
}

namespace Velmora {

class CottonSwab : public ToolBehaviour {
 public:
  /// The tip's contact volume, tagged "CottonSwab".
  engine::Ref<engine::CapsuleCollider> _Collider;

  /// Destroys the flakes picked in an earlier step.
  void CleanSwab();
  [[nodiscard]] StageType GetStageType() const override { return StageType::Cotton; }
};

}  // namespace Velmora
