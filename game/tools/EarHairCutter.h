#pragma once
// EarHairCutter: the tool of cutter steps; its blade spins about its local y
// axis while Updatable. Its contact collider is tagged "CutterPick".
#include <vector>

#include "engine/scene/Ref.h"
#include "game/tools/ToolBehaviour.h"

namespace Velmora {

class EarHairCutter : public ToolBehaviour {
 public:
  /// The spinning blade of each skin.
  std::vector<engine::Ref<engine::GameObject>> _Cutters;
  float _CutterSpeed = 720;  ///< degrees per second
  float CutterAngle = 0;
  bool Updatable = true;

  [[nodiscard]] engine::GameObject* Cutter() const;
  [[nodiscard]] StageType GetStageType() const override { return StageType::Cutter; }
  void UpdateStop() override { Updatable = false; }

  void Update() override;
};

}  // namespace Velmora
