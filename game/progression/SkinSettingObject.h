#pragma once
// SkinSettingObject: the display models of the skin settings screen, one
// full tool per kind, each with the same skins as the real tool. The holder
// is this component's object.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"

namespace Velmora {

class IToolSkin;
class CottonSwab;
class LaserTherapyTool;
class EarHairCutter;
class DrillTool;
class BugTweezers;
class Disinfect;

class SkinSettingObject : public engine::Behaviour {
 public:
  engine::Ref<Velmora::CottonSwab> CottonSwab;
  engine::Ref<Velmora::LaserTherapyTool> LaserTherapyTool;
  engine::Ref<Velmora::EarHairCutter> EarHairCutter;
  engine::Ref<Velmora::DrillTool> DrillTool;
  engine::Ref<Velmora::BugTweezers> BugTweezers;
  engine::Ref<Velmora::Disinfect> Disinfect;

  /// The holder on / off.
  void Show();
  void Hide();
  /// Every model off.
  void HideAllModel();
  /// The model of a tool's stage type and its object (null for a type with
  /// no tool, or when the model is missing).
  [[nodiscard]] Velmora::IToolSkin* Model(StageType stageType) const;
  [[nodiscard]] engine::Behaviour* ModelBehaviour(StageType stageType) const;
  /// Shows the model of `stageType` alone.
  void ShowModel(StageType stageType);
};

}  // namespace Velmora
