/*
 * Runs an endless spin on the indicator while the screen is shown. Show builds the sequence and
 * activates the object, Update switches the indicator off while the dialog layer's ring is
 * visible, and Hide stops the spin.
 */
#include "game/ui/LoadingUI.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "sdk/services/DialogLayer.h"
#include "sdk/services/TopDialogsManager.h"

namespace Velmora {

namespace {

/// The SDK dialog layer's busy ring is on screen.
bool DialogLayerSpinnerUp() {
  if (!Tidekit::UI::TopDialogsManager::IsLoaded()) return false;
  const Tidekit::UI::TopDialogs* layer = Tidekit::UI::TopDialogsManager::Instance().dialogs();
  const engine::GameObject* ring = layer ? layer->indicatior.get() : nullptr;
  return ring != nullptr && ring->activeInHierarchy();
}

}  // namespace

void LoadingUI::Show() {
  // A repeated Show keeps the running spin instead of stacking a second one on the same transform.
  if (!LoadingSequence.IsActive()) {
    LoadingSequence = engine::Sequence::Create();
    if (engine::GameObject* indicator = Indicator.get()) {
      engine::Transform& t = indicator->transform();
      // The end angle is the start plus a full turn, so each loop ends where it began and linear
      // easing hides the seam.
      LoadingSequence.Append(engine::tween::LocalRotate(t, t.localEulerAngles() + engine::Vector3(0, 0, 360.0f), 1.0f,
                                                        engine::RotateMode::FastBeyond360)
                                 .SetEase(engine::Ease::Linear));
    }
    LoadingSequence.SetLoops(-1).SetTarget(this);
  }
  gameObject().SetActive(true);
}

void LoadingUI::Update() {
  engine::GameObject* indicator = Indicator.get();
  if (indicator == nullptr) return;
  const bool ownRing = !DialogLayerSpinnerUp();
  if (indicator->activeSelf() != ownRing) indicator->SetActive(ownRing);
}

void LoadingUI::Hide() {
  gameObject().SetActive(false);
  LoadingSequence.Kill();
  // An inactive handle makes the next Show build a new spin.
  LoadingSequence = engine::Sequence();
}

}  // namespace Velmora
