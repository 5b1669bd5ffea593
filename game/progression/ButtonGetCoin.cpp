#include "game/progression/ButtonGetCoin.h"

#include "engine/ui/CanvasGroup.h"
#include "game/progression/ClearUI.h"
#include "game/ui/ScreenHelpers.h"
#include "game/ui/UIManager.h"

namespace Velmora {

engine::Sequence ButtonGetCoin::FadeIn() {
  return screens::FadeInButton(*this, _CanvasGroup.get(), FadeDuration, [] {
    // The clear screen takes the plain take-coins tap from now on.
    if (UIManager* ui = UIManager::Instance())
      if (ClearUI* clear = ui->ClearUI()) clear->TappableGetCoin = true;
  });
}

}  // namespace Velmora
