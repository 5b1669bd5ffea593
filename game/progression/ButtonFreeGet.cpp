/*
 * Fades the button in, then starts its pulse and lets the enclosing SkinGetUI accept the tap.
 */
#include "game/progression/ButtonFreeGet.h"

#include "engine/core/WeakCall.h"
#include "engine/ui/CanvasGroup.h"
#include "game/progression/MyUIUtils.h"
#include "game/progression/SkinGetUI.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

engine::Sequence ButtonFreeGet::FadeIn() {
  return screens::FadeInButton(*this, _CanvasGroup.get(), FadeDuration, engine::WeakCall(this, [](ButtonFreeGet& b) {
    // A button hidden by then gets neither the pulse nor FreeGetTapable, which stays as it was.
    if (!b.gameObject().activeInHierarchy()) return;
    screens::StartPulseOnce(b, b.pulse_, MyUIUtils::ShowStrong(b.transform()));
    if (auto* screen = b.gameObject().GetComponentInParent<SkinGetUI>()) screen->FreeGetTapable = true;
  }));
}

}  // namespace Velmora
