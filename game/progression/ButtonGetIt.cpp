/*
 * Fades the button in through the shared screen helper; the fade's end starts one endless-style
 * call for attention, skipped when the button is no longer active in the scene.
 */
#include "game/progression/ButtonGetIt.h"

#include "engine/core/WeakCall.h"
#include "engine/ui/CanvasGroup.h"
#include "game/progression/MyUIUtils.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

engine::Sequence ButtonGetIt::FadeIn() {
  return screens::FadeInButton(*this, _CanvasGroup.get(), FadeDuration, engine::WeakCall(this, [](ButtonGetIt& b) {
    if (b.gameObject().activeInHierarchy())
      screens::StartPulseOnce(b, b.pulse_, MyUIUtils::ShowStrongTypeC(b.transform()));
  }));
}

}  // namespace Velmora
