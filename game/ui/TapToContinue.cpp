#include "game/ui/TapToContinue.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/progression/MyUIUtils.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

engine::Sequence TapToContinue::FadeIn(std::function<void()> onShown) {
  engine::Ref<TapToContinue> self(this);
  return screens::FadeInButton(*this, _CanvasGroup.get(), FadeDuration, [self, onShown] {
    TapToContinue* t = self.get();
    if (t && t->gameObject().activeInHierarchy())
      screens::StartPulseOnce(*t, t->pulse_, MyUIUtils::ShowStrong(t->transform()));
    if (onShown) onShown();
  });
}

void TapToContinue::Hide() { gameObject().SetActive(false); }

}  // namespace Velmora
