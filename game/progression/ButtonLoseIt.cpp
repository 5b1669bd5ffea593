#include "game/progression/ButtonLoseIt.h"

#include "engine/core/WeakCall.h"
#include "engine/ui/CanvasGroup.h"
#include "game/progression/SkinGetUI.h"
#include "game/progression/ToolGetUI.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

engine::Sequence ButtonLoseIt::FadeIn() {
  return screens::FadeInButton(*this, _CanvasGroup.get(), FadeDuration, engine::WeakCall(this, [](ButtonLoseIt& b) {
    // The screen that shows this button now takes the lose-it tap.
    if (auto* tool = b.gameObject().GetComponentInParent<ToolGetUI>()) tool->TapableLoseIt = true;
    if (auto* skin = b.gameObject().GetComponentInParent<SkinGetUI>()) skin->TapableLoseIt = true;
  }));
}

}  // namespace Velmora
