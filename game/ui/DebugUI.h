#pragma once
// DebugUI: the development panel — hide the HUD for screenshots, cycle the
// tool's skin, unlock every skin, move the fog, bring in the next ear.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
}

namespace Velmora {

class DebugUI : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::CanvasGroup>> CanvasGroups;

  void OnClickHideUI();
  void OnClickNextSkin();
  void OnClickUnlockAllSkin();
  void OnClickFogStart(float delta);
  void OnClickFogEnd(float delta);
  void OnClickNextEar();
};

}  // namespace Velmora
