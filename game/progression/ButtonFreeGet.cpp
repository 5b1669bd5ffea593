#include "game/progression/ButtonFreeGet.h"

#include "engine/ui/CanvasGroup.h"
#include "game/progression/MyUIUtils.h"
#include "game/progression/SkinGetUI.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

engine::Sequence ButtonFreeGet::FadeIn() {
  engine::Ref<ButtonFreeGet> self(this);
  return screens::FadeInButton(*this, _CanvasGroup.get(), FadeDuration, [self] {
    ButtonFreeGet* b = self.get();
    if (!b || !b->gameObject().activeInHierarchy()) return;
    screens::StartPulseOnce(*b, b->pulse_, MyUIUtils::ShowStrong(b->transform()));
    if (auto* screen = b->gameObject().GetComponentInParent<SkinGetUI>()) screen->FreeGetTapable = true;
  });
}

}  // namespace Velmora
