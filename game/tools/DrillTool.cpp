/*
 * Advances one running angle and writes it to the current skin's bit, on an axis chosen by
 * SkinIndex.
 */
#include "game/tools/DrillTool.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace Velmora {

engine::GameObject* DrillTool::Cutter() const { return PerSkin(_Cutters); }

void DrillTool::Update() {
  if (!Updatable) return;
  CutterAngleX += engine::Time::deltaTime() * _CutterSpeed;
  // At 1080 degrees per second a 1/60 s frame adds 18, so 350 becomes 368 and wraps to 8.
  if (CutterAngleX > 360) CutterAngleX -= 360;
  engine::GameObject* bit = Cutter();
  if (bit == nullptr) return;
  switch (SkinIndex) {
    case 2: bit->transform().set_localEulerAngles({90, 0, CutterAngleX}); break;
    case 3: bit->transform().set_localEulerAngles({0, CutterAngleX, 90}); break;
    default: bit->transform().set_localEulerAngles({CutterAngleX, 0, 0}); break;
  }
}

}  // namespace Velmora
