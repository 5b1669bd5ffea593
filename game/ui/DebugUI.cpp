/*
 * Button handlers that look up the game master or the current render settings at the moment of the
 * click; without a game master the handlers that need it do nothing.
 */
#include "game/ui/DebugUI.h"

#include <algorithm>

#include "engine/render/RenderSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameMaster.h"
#include "game/tools/Earpick.h"

namespace Velmora {

// Zero alpha makes the groups invisible while their objects stay active.
void DebugUI::OnClickHideUI() {
  for (auto& ref : CanvasGroups)
    if (engine::CanvasGroup* g = ref.get()) g->alpha = 0.0f;
}

void DebugUI::OnClickNextSkin() {
  if (GameMaster* gm = GameMaster::Instance())
    if (Earpick* pick = gm->EarPick()) pick->ToolNextSkin();
}

void DebugUI::OnClickUnlockAllSkin() {
  if (GameMaster* gm = GameMaster::Instance()) gm->DebugUnlockAllSkin();
}

// Repeated clicks add up, and a negative delta lowers the distance.
void DebugUI::OnClickFogStart(float delta) { engine::RenderSettings::Current().fogStartDistance += delta; }

void DebugUI::OnClickFogEnd(float delta) { engine::RenderSettings::Current().fogEndDistance += delta; }

void DebugUI::OnClickNextEar() {
  if (GameMaster* gm = GameMaster::Instance()) gm->MoveNextEar();
}

}  // namespace Velmora
