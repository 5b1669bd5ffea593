/*
 * Keeps the selection in the highlight object's own active flag, so there is no second copy to
 * update; without a highlight, IsSelected answers false.
 */
#include "game/progression/ButtonSelectTool.h"

#include "engine/scene/GameObject.h"

namespace Velmora {

void ButtonSelectTool::Select() {
  if (engine::GameObject* go = _ImageSelected.get()) go->SetActive(true);
}

void ButtonSelectTool::UnSelect() {
  if (engine::GameObject* go = _ImageSelected.get()) go->SetActive(false);
}

bool ButtonSelectTool::IsSelected() const {
  engine::GameObject* go = _ImageSelected.get();
  return go && go->activeSelf();
}

}  // namespace Velmora
