#include "game/progression/ButtonGetIt.h"

#include "engine/ui/CanvasGroup.h"
#include "game/progression/MyUIUtils.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

engine::Sequence ButtonGetIt::FadeIn() {
  engine::Ref<ButtonGetIt> self(this);
  return screens::FadeInButton(*this, _CanvasGroup.get(), FadeDuration, [self] {
    ButtonGetIt* b = self.get();
    if (b && b->gameObject().activeInHierarchy())
      screens::StartPulseOnce(*b, b->pulse_, MyUIUtils::ShowStrongTypeC(b->transform()));
  });
}

}  // namespace Velmora
