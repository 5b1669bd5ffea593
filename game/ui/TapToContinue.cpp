/*
 * Chains the prompt's fade to its pulse and then to the caller's callback.
 */
#include "game/ui/TapToContinue.h"

#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/progression/MyUIUtils.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

engine::Sequence TapToContinue::FadeIn(std::function<void()> onShown) {
  // Skips the pulse if the component is gone or Hide came before the fade ended; onShown still
  // runs after it.
  auto pulse = engine::WeakCall(this, [](TapToContinue& t) {
    if (t.gameObject().activeInHierarchy()) screens::StartPulseOnce(t, t.pulse_, MyUIUtils::ShowStrong(t.transform()));
  });
  return screens::FadeInButton(*this, _CanvasGroup.get(), FadeDuration, [pulse, onShown] {
    pulse();
    if (onShown) onShown();
  });
}

void TapToContinue::Hide() { gameObject().SetActive(false); }

}  // namespace Velmora
