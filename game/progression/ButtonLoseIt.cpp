#include "game/progression/ButtonLoseIt.h"

#include "engine/ui/CanvasGroup.h"
#include "game/progression/SkinGetUI.h"
#include "game/progression/ToolGetUI.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

engine::Sequence ButtonLoseIt::FadeIn() {
  engine::Ref<ButtonLoseIt> self(this);
  return screens::FadeInButton(*this, _CanvasGroup.get(), FadeDuration, [self] {
    ButtonLoseIt* b = self.get();
    if (!b) return;
    // The screen that shows this button now takes the lose-it tap.
    if (auto* tool = b->gameObject().GetComponentInParent<ToolGetUI>()) tool->TapableLoseIt = true;
    if (auto* skin = b->gameObject().GetComponentInParent<SkinGetUI>()) skin->TapableLoseIt = true;
  });
}

}  // namespace Velmora
