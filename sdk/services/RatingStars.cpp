/*
 * Draws one rating star and turns the polled pointer into press, enter, exit and release events
 * carrying the star's index. Update compares this frame's hit test with pointerInside_, the state
 * left by the frame before, so enter and exit fire only on a change. SetOn and SetDefault change
 * the look separately; the events do not call them here.
 */
#include "sdk/services/RatingStars.h"

#include "engine/core/WeakCall.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "sdk/core/ComponentExtensions.h"

namespace Tidekit::UI {

// Falls along a parabola: 1.1 at 0, 1.025 at 0.25 and 1 at 0.5 seconds. Past 0.5 it would rise
// again, so PopSeconds and the factor 2 must change together.
float RateStar::PopScale(float elapsed) {
  const float d = 1.0f - 2.0f * elapsed;
  return 1.0f + 0.1f * d * d;
}

void RateStar::SetDefault() {
  // Stopped first, or a running pop would go on changing the scale reset below.
  pop_.Stop();
  isOn_ = false;
  transform().set_localScale(engine::Vector3(1));
  if (auto* img = image.get()) {
    img->sprite = defaultSprite;
    img->color = defaultColor;
  }
}

void RateStar::SetOn(bool on, bool animate) {
  const bool wasOn = isOn_;
  isOn_ = on;
  if (auto* img = image.get()) {
    img->sprite = on ? onSprite : offSprite;
    img->color = on ? onColor : offColor;
  }
  // Only a change from off to on pops, so setting a lit star on again does not restart it.
  if (!on || wasOn || !animate || !isActiveAndEnabled()) return;
  pop_.Stop();
  pop_ = ComponentExtensions::DoOnEveryUpdate(
      *this, PopSeconds,
      engine::WeakCall(this,
                       [](RateStar& s, float elapsed) {
                         s.transform().set_localScale(engine::Vector3(PopScale(elapsed), PopScale(elapsed), 1));
                       }),
      engine::WeakCall(this, [](RateStar& s) { s.transform().set_localScale(engine::Vector3(1)); }));
}

bool RateStar::PointerOver() const {
  auto* img = image.get();
  if (!img) return false;
  // True only when this image is the graphic hit, so a star covered by another graphic does not
  // react.
  return engine::EventSystem::current().RaycastGraphic(engine::Vector2(engine::Input::pointerPosition())) == img;
}

void RateStar::Update() {
  const bool over = PointerOver();
  if (engine::Input::GetPointerDown() && over) {
    pressed_ = true;
    pointerInside_ = true;
    onPointerDown.Invoke(index);
  } else if (engine::Input::GetPointer()) {
    if (over && !pointerInside_) onPointerEnter.Invoke(index);
    if (!over && pointerInside_) onPointerExit.Invoke(index);
    pointerInside_ = over;
  }
  // Tested apart from the branches above, so a press and release within one frame report both. The
  // release clears pointerInside_ without an exit event.
  if (engine::Input::GetPointerUp()) {
    // A drag that began on another star may end on this one.
    if (over) onPointerUp.Invoke(index);
    pressed_ = false;
    pointerInside_ = false;
  }
}

// Forgets the held pointer, so a star enabled again under it reports a fresh enter. The on or off
// look is kept.
void RateStar::OnDisable() {
  pressed_ = false;
  pointerInside_ = false;
  transform().set_localScale(engine::Vector3(1));
}

}  // namespace Tidekit::UI
