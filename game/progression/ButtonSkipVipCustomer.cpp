/*
 * Fades the button in with an empty end callback and leaves it to the caller to run the routine
 * that ShowStrong returns.
 */
#include "game/progression/ButtonSkipVipCustomer.h"

#include "engine/ui/CanvasGroup.h"
#include "game/progression/MyUIUtils.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

engine::Sequence ButtonSkipVipCustomer::FadeIn() {
  return screens::FadeInButton(*this, _CanvasGroup.get(), FadeDuration, {});
}

engine::Routine ButtonSkipVipCustomer::ShowStrong() { return MyUIUtils::ShowStrong(transform()); }

}  // namespace Velmora
