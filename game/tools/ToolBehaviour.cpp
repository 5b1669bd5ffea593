/*
 * Applies the shared skin rule. NextSkin relies on SetSkin to wrap: with three skins, 2 + 1 is
 * past the end and becomes 0.
 */
#include "game/tools/ToolBehaviour.h"

#include "engine/scene/GameObject.h"

namespace Velmora {

void ToolBehaviour::SetSkin(int index) {
  for (auto& skin : ToolSkins)
    if (auto* go = skin.get()) go->SetActive(false);
  if (index < 0 || index >= static_cast<int>(ToolSkins.size())) index = 0;
  // Stored first, because PerSkin and the laser's AfterSetSkin read it.
  SkinIndex = index;
  if (auto* go = PerSkin(ToolSkins)) go->SetActive(true);
  AfterSetSkin();
}

void ToolBehaviour::NextSkin() { SetSkin(SkinIndex + 1); }

engine::GameObject* ToolBehaviour::GetPointLightPositionObject() const { return _PointLightPositionObject.get(); }

}  // namespace Velmora
