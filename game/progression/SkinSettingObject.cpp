/*
 * Shows one tool model at a time for a stage type. ModelBehaviour is the single map from type to
 * model; showing, hiding and the skin access of Model go through it.
 */
#include "game/progression/SkinSettingObject.h"

#include "engine/physics/CapsuleCollider.h"  // LaserTherapyTool.h uses it inline
#include "engine/scene/GameObject.h"
#include "game/tools/BugTweezers.h"
#include "game/tools/CottonSwab.h"
#include "game/tools/Disinfect.h"
#include "game/tools/DrillTool.h"
#include "game/tools/EarHairCutter.h"
#include "game/tools/LaserTherapyTool.h"

namespace Velmora {

void SkinSettingObject::Show() { gameObject().SetActive(true); }
void SkinSettingObject::Hide() { gameObject().SetActive(false); }

engine::Behaviour* SkinSettingObject::ModelBehaviour(StageType stageType) const {
  // With no default case, a compiler that checks switches over enums can report a stage type added
  // later; the return after the switch covers values outside the enum.
  switch (stageType) {
    case StageType::Cotton: return CottonSwab.get();
    case StageType::Laser: return LaserTherapyTool.get();
    case StageType::Cutter: return EarHairCutter.get();
    case StageType::Drill: return DrillTool.get();
    case StageType::BugTweezers: return BugTweezers.get();
    case StageType::Disinfect: return Disinfect.get();
    case StageType::Pick:
    case StageType::None:
    case StageType::Coin: return nullptr;
  }
  return nullptr;
}

Velmora::IToolSkin* SkinSettingObject::Model(StageType stageType) const {
  // A run-time cast across to the skin interface: null for a type without a model, and also for a
  // model that does not implement IToolSkin.
  return dynamic_cast<Velmora::IToolSkin*>(ModelBehaviour(stageType));
}

void SkinSettingObject::HideAllModel() {
  for (StageType type : kToolStageTypes)
    if (engine::Behaviour* model = ModelBehaviour(type)) model->gameObject().SetActive(false);
}

void SkinSettingObject::ShowModel(StageType stageType) {
  // Hiding comes first, so a type without a model leaves no tool of kToolStageTypes visible.
  HideAllModel();
  if (engine::Behaviour* model = ModelBehaviour(stageType)) model->gameObject().SetActive(true);
}

}  // namespace Velmora
