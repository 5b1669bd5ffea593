#pragma once
// DrillTool: the tool of drill steps; its bit spins while Updatable, about
// the bit's local x axis (skin 2: z, skin 3: y). Its contact collider is
// tagged "DrillTool".
#include <vector>

#include "engine/scene/Ref.h"
#include "game/tools/ToolBehaviour.h"

namespace Velmora {

class DrillTool : public ToolBehaviour {
 public:
  /// The spinning bit of each skin.
  std::vector<engine::Ref<engine::GameObject>> _Cutters;
  float _CutterSpeed = 1080;  ///< degrees per second
  float CutterAngleX = 0;
  bool Updatable = true;

  [[nodiscard]] engine::GameObject* Cutter() const;
  [[nodiscard]] StageType GetStageType() const override { return StageType::Drill; }
  void UpdateStop() override { Updatable = false; }

  void Update() override;
};

}  // namespace Velmora
