/*
 * Computes the colour a graphic is drawn in and finds the components it leans on. drawnColor
 * multiplies the graphic's own colour by the tint from ButtonTintFor and by the group alpha,
 * looking both up again on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Color ButtonTintFor(const Graphic& g) {
  // Starts at the graphic's own object, so the nearest Button aimed at it wins; a nearer Button
  // with another target is passed over.
  for (const Transform* t = &g.transform(); t; t = t->parent())
    for (auto& owned : t->gameObject().components())
      if (auto* b = dynamic_cast<Button*>(owned.get()); b && b->tintTarget() == &g) return b->currentTint();
  return Color::White();
}

Color Graphic::drawnColor() const {
  Color tint = ButtonTintFor(*this);
  float groupAlpha = EffectiveGroupState(gameObject()).alpha;
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

void Graphic::Awake() {
  // UI graphics always have a rect to be laid out in.
  EnsureRectTransform(gameObject());
}

}  // namespace engine
