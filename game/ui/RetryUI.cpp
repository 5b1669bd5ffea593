/*
 * Fades the icon group in and passes the retry click through the game master to its scene change.
 */
#include "game/ui/RetryUI.h"

#include "engine/ui/CanvasGroup.h"
#include "game/core/GameMaster.h"
#include "game/core/SceneChange.h"
#include "game/progression/MyUIUtils.h"
#include "game/ui/UIManager.h"

namespace Velmora {

engine::Sequence RetryUI::FadeInIcon() {
  if (engine::CanvasGroup* group = ImageIconCanvasGroup.get())
    return MyUIUtils::FadeIn(*group, UIManager::RetryFadeDuration);
  // Without a group the caller still gets a sequence it can chain on.
  return engine::Sequence::Create();
}

void RetryUI::OnClickRetry() {
  if (GameMaster* gm = GameMaster::Instance())
    if (Velmora::SceneChange* sc = gm->SceneChange()) sc->Retry();
}

}  // namespace Velmora
