/*
 * Shows a reward button at once or by a fade, and both ways end in StartPulse, which keeps the
 * pulse in one routine handle and needs the button active in the scene.
 */
#include "game/progression/ButtonGetRewordCoin.h"

#include "engine/core/WeakCall.h"
#include "engine/ui/CanvasGroup.h"
#include "game/progression/MyUIUtils.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

void ButtonGetRewordCoin::StartPulse() {
  if (gameObject().activeInHierarchy()) screens::StartPulseOnce(*this, pulse_, ShowStrong());
}

engine::Sequence ButtonGetRewordCoin::Show() {
  gameObject().SetActive(true);
  if (auto* g = _CanvasGroup.get()) g->alpha = 1.0f;
  StartPulse();
  engine::Sequence seq = engine::Sequence::Create();
  // Repeats the activation when the sequence plays, so a button hidden in between comes back with
  // its pulse.
  seq.AppendCallback(engine::WeakCall(this, [](ButtonGetRewordCoin& b) {
    b.gameObject().SetActive(true);
    b.StartPulse();
  }));
  seq.SetTarget(this);
  return seq;
}

engine::Sequence ButtonGetRewordCoin::FadeIn() {
  return screens::FadeInButton(*this, _CanvasGroup.get(), FadeDuration,
                               engine::WeakCall(this, &ButtonGetRewordCoin::StartPulse));
}

engine::Routine ButtonGetRewordCoin::ShowStrong() { return MyUIUtils::ShowStrongTypeC(transform()); }

}  // namespace Velmora
