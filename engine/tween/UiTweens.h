#pragma once
// Tweens of the UI model: canvas-group and graphic fades, colours, image
// fills and rect placement. Each targets the component it animates, so it
// dies with it.
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

namespace tween {

/// The group's alpha.
Tween Fade(CanvasGroup& group, float to, float duration);
/// The graphic's colour alpha (Image, Text).
Tween Fade(Graphic& graphic, float to, float duration);
/// The graphic's whole colour, alpha included.
Tween ColorTo(Graphic& graphic, const Color& to, float duration);
/// The image's fill amount (0..1).
Tween FillAmount(Image& image, float to, float duration);
/// The rect's anchored position.
Tween AnchorPos(RectTransform& rect, const Vector2& to, float duration);
Tween AnchorPosX(RectTransform& rect, float to, float duration);
Tween AnchorPosY(RectTransform& rect, float to, float duration);
/// The rect's size delta.
Tween SizeDelta(RectTransform& rect, const Vector2& to, float duration);

}  // namespace tween
}  // namespace engine
