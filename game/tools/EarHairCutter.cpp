/*
 * Adds to one running angle and writes it to the current skin's blade until UpdateStop freezes it.
 */
#include "game/tools/EarHairCutter.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace Velmora {

engine::GameObject* EarHairCutter::Cutter() const { return PerSkin(_Cutters); }

void EarHairCutter::Update() {
  if (!Updatable) return;
  CutterAngle += engine::Time::deltaTime() * _CutterSpeed;
  if (CutterAngle > 360) CutterAngle -= 360;
  if (engine::GameObject* blade = Cutter()) {
    // Reading x and z back keeps the blade's tilt.
    const engine::Vector3 e = blade->transform().localEulerAngles();
    blade->transform().set_localEulerAngles({e.x, CutterAngle, e.z});
  }
}

}  // namespace Velmora
