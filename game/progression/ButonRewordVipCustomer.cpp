/*
 * Brings the button up either with a fade or at once, and pulses it in both cases. Both paths
 * start the pulse through the same pulse_ handle.
 */
#include "game/progression/ButonRewordVipCustomer.h"

#include "engine/core/WeakCall.h"
#include "engine/ui/CanvasGroup.h"
#include "game/progression/MyUIUtils.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

engine::Sequence ButonRewordVipCustomer::FadeIn() {
  return screens::FadeInButton(*this, _CanvasGroup.get(), FadeDuration,
                               engine::WeakCall(this, [](ButonRewordVipCustomer& b) {
                                 // Tested when the callback runs, because the button may have been
                                 // hidden since the fade began.
                                 if (b.gameObject().activeInHierarchy())
                                   screens::StartPulseOnce(b, b.pulse_, b.ShowStrong());
                               }));
}

engine::Sequence ButonRewordVipCustomer::Show() {
  gameObject().SetActive(true);
  if (auto* g = _CanvasGroup.get()) g->alpha = 1.0f;
  screens::StartPulseOnce(*this, pulse_, ShowStrong());
  // Nothing is appended here: the button is already fully visible.
  engine::Sequence seq = engine::Sequence::Create();
  seq.SetTarget(this);
  return seq;
}

engine::Routine ButonRewordVipCustomer::ShowStrong() { return MyUIUtils::ShowStrongTypeB(transform()); }

}  // namespace Velmora
