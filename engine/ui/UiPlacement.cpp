/*
 * Works out where a UI object lies on screen by composing 2D matrices from parent to child.
 * PlacementOf recurses up to a root canvas or a parentless object, and PlaceChild then applies
 * each level on the way back down. Each rect is in its object's own space, with the pivot at the
 * origin, and toScreen maps that space to pixels.
 */
#include "engine/ui/UiPlacement.h"

#include "engine/app/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void UiPlacement::Corners(Vector2 out[4]) const {
  const Vector2 local[4] = {{rect.x, rect.y},
                            {rect.x, rect.y + rect.height},
                            {rect.x + rect.width, rect.y + rect.height},
                            {rect.x + rect.width, rect.y}};
  for (int i = 0; i < 4; ++i) out[i] = Vector2(toScreen * Vector3(local[i], 1));
}

bool UiPlacement::ScreenToLocal(Vector2 screen, Vector2& local) const {
  // A zero scale or an edge-on turn flattens the element to a line, so there is no inverse; local
  // is then left unwritten.
  if (std::abs(glm::determinant(toScreen)) < 1e-12f) return false;
  local = Vector2(glm::inverse(toScreen) * Vector3(screen, 1));
  return true;
}

Rect ScreenRectInUnits(float scale) {
  float w = static_cast<float>(Screen::width()) / scale, h = static_cast<float>(Screen::height()) / scale;
  return {-w * 0.5f, -h * 0.5f, w, h};
}

UiPlacement RootCanvasPlacement(float scaleFactor) {
  // ScreenRectInUnits divides by the factor, so it must be positive.
  if (scaleFactor <= 0) scaleFactor = 1;
  UiPlacement p;
  p.rect = ScreenRectInUnits(scaleFactor);
  p.toScreen = Matrix3x3(1.0f);
  p.toScreen[0][0] = scaleFactor;
  p.toScreen[1][1] = scaleFactor;
  // Moves the centred origin to mid-screen: at 1920x1080 and scale 2 the rect starts at (-480,
  // -270), which maps to pixel (0, 0).
  p.toScreen[2] = Vector3(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 1);
  return p;
}

UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& go) {
  return PlaceChild(parent, go, go.GetComponent<Canvas>(), go.GetComponent<RectTransform>());
}

UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& go, const Canvas* canvas, const RectTransform* rt) {
  // A root canvas ignores its parent; a nested or disabled one is laid out like a plain object.
  if (canvas && canvas->enabled() && canvas->isRootCanvas()) return RootCanvasPlacement(canvas->scaleFactor());
  Vector2 anchorMin(0), anchorMax(1), pivot(0.5f), anchored(0), sizeDelta(0);
  if (rt) {
    anchorMin = rt->anchorMin, anchorMax = rt->anchorMax, pivot = rt->pivot;
    anchored = rt->anchoredPosition, sizeDelta = rt->sizeDelta;
  }
  const Rect& pr = parent.rect;
  Vector2 pMin(pr.x, pr.y), pSize(pr.width, pr.height);
  Vector2 boxMin = pMin + anchorMin * pSize, boxMax = pMin + anchorMax * pSize;
  // sizeDelta is added to the anchor box: in a 400x200 parent, anchors 0 to 1 with sizeDelta (-20,
  // -20) give 380x180, while equal anchors leave sizeDelta alone as the size.
  Vector2 size = (boxMax - boxMin) + sizeDelta;
  const Transform& t = go.transform();
  Vector2 pivotAt = boxMin + (boxMax - boxMin) * pivot + anchored + Vector2(t.localPosition());
  // The element's axes after its rotation, seen flat on the screen (a turn
  // about x or y foreshortens it), then its scale.
  Vector3 ax = t.localRotation() * Vector3(1, 0, 0), ay = t.localRotation() * Vector3(0, 1, 0);
  Matrix3x3 local(1.0f);
  local[0] = Vector3(Vector2(ax) * t.localScale().x, 0);
  local[1] = Vector3(Vector2(ay) * t.localScale().y, 0);
  local[2] = Vector3(pivotAt, 1);
  UiPlacement p;
  // Offsetting the rect by the pivot makes rotation and scale turn about it.
  p.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  p.toScreen = parent.toScreen * local;
  return p;
}

UiPlacement PlacementOf(const GameObject& go) {
  if (auto* canvas = go.GetComponent<Canvas>(); canvas && canvas->enabled() && canvas->isRootCanvas())
    return RootCanvasPlacement(canvas->scaleFactor());
  Transform* parent = go.transform().parent();
  // Without a parent, the anchors refer to the screen in pixels, with the origin at its corner.
  UiPlacement screen;
  screen.rect = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  return PlaceChild(parent ? PlacementOf(parent->gameObject()) : screen, go);
}

}  // namespace engine
