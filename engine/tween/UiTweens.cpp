/*
 * Builds UI tweens from the generic To: each function gives it a getter and a setter for one field
 * of a component, then names that component as the target. The getter supplies the start value and
 * the setter writes the steps. SetTarget ties the tween to the component's life and lets the
 * per-target controls, such as Kill and Pause, find it.
 */
#include "engine/tween/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// The setters hold plain pointers: a tween is killed before its first step
// after its target is destroyed, so they never outlive what they point at.
namespace engine::tween {

Tween Fade(CanvasGroup& group, float to, float duration) {
  CanvasGroup* g = &group;
  // The lambdas copy g because they run after this function returns; a reference to the local
  // would dangle.
  return To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, duration).SetTarget(g);
}

// Writes the alpha channel alone. ColorTo writes alpha too, so running both on one graphic makes
// them overwrite each other.
Tween Fade(Graphic& graphic, float to, float duration) {
  Graphic* g = &graphic;
  return To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, to, duration).SetTarget(g);
}

Tween ColorTo(Graphic& graphic, const Color& to, float duration) {
  Graphic* g = &graphic;
  return To([g] { return g->color; }, [g](const Color& c) { g->color = c; }, to, duration).SetTarget(g);
}

Tween FillAmount(Image& image, float to, float duration) {
  Image* i = &image;
  return To([i] { return i->fillAmount; }, [i](float f) { i->fillAmount = f; }, to, duration).SetTarget(i);
}

Tween AnchorPos(RectTransform& rect, const Vector2& to, float duration) {
  RectTransform* r = &rect;
  return To([r] { return r->anchoredPosition; }, [r](const Vector2& p) { r->anchoredPosition = p; }, to, duration)
      .SetTarget(r);
}

// Leaves y alone, so it can run beside AnchorPosY on the same rect.
Tween AnchorPosX(RectTransform& rect, float to, float duration) {
  RectTransform* r = &rect;
  return To([r] { return r->anchoredPosition.x; }, [r](float x) { r->anchoredPosition.x = x; }, to, duration)
      .SetTarget(r);
}

Tween AnchorPosY(RectTransform& rect, float to, float duration) {
  RectTransform* r = &rect;
  return To([r] { return r->anchoredPosition.y; }, [r](float y) { r->anchoredPosition.y = y; }, to, duration)
      .SetTarget(r);
}

Tween SizeDelta(RectTransform& rect, const Vector2& to, float duration) {
  RectTransform* r = &rect;
  return To([r] { return r->sizeDelta; }, [r](const Vector2& s) { r->sizeDelta = s; }, to, duration).SetTarget(r);
}

}  // namespace engine::tween
