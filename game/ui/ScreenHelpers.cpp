/*
 * Shared screen helpers: a haptic tap, a guarded start for a pulse routine, and a button fade-in
 * returned as a sequence the caller can extend.
 */
#include "game/ui/ScreenHelpers.h"

#include "sdk/services/VibrationManager.h"

namespace Velmora::screens {

void VibrateMedium() {
  Tidekit::Vibration::VibrationManager::Instance().Vibrate(Tidekit::Vibration::VibrationType::ImpactMedium);
}

}  // namespace Velmora::screens

#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Velmora::screens {

void StartPulseOnce(engine::Behaviour& host, engine::RoutineHandle& handle, engine::Routine pulse) {
  if (handle.IsRunning()) return;
  // Leaves the handle untouched when the host is inactive, so a later call can still start the
  // pulse.
  if (!host.isActiveAndEnabled()) return;
  handle = host.StartRoutine(std::move(pulse));
}

engine::Sequence FadeInButton(engine::Behaviour& button, engine::CanvasGroup* group, float duration,
                              std::function<void()> then) {
  // Zeroed before activation, so the button does not flash at its old alpha.
  if (group) group->alpha = 0.0f;
  button.gameObject().SetActive(true);
  engine::Sequence seq = engine::Sequence::Create();
  if (group) {
    seq.Append(engine::tween::Fade(*group, 1.0f, duration).SetEase(engine::Ease::InQuart));
  } else {
    seq.AppendInterval(duration);
  }
  // An empty std::function is left out, because calling one throws.
  if (then) seq.AppendCallback(std::move(then));
  seq.SetTarget(&button);
  return seq;
}

}  // namespace Velmora::screens
