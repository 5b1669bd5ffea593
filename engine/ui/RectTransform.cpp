/*
 * Answers where a UI element lies and edits the fields that place it. The queries ask PlacementOf
 * on each call and keep no result here, so callers that need several answers pay for each one. The
 * setters write only anchors, anchoredPosition and sizeDelta; the edge offsets are derived from
 * those.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

Rect RectTransform::rect() const { return PlacementOf(gameObject()).rect; }

Vector2 RectTransform::size() const {
  Rect r = rect();
  return {r.width, r.height};
}

Rect RectTransform::parentRect() const {
  Transform* p = transform().parent();
  if (!p) return ScreenRectInUnits(1.0f);
  return PlacementOf(p->gameObject()).rect;
}

Matrix3x3 RectTransform::localToScreenMatrix() const { return PlacementOf(gameObject()).toScreen; }

void RectTransform::GetWorldCorners(Vector2 corners[4]) const {
  UiPlacement p = PlacementOf(gameObject());
  p.Corners(corners);
}

Rect RectTransform::screenRect() const {
  Vector2 c[4];
  GetWorldCorners(c);
  // A turned or mirrored element can have any corner lowest or leftmost, so all four are compared.
  Vector2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
  Vector2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 RectTransform::screenPosition() const {
  Matrix3x3 m = localToScreenMatrix();
  // The pivot is the origin of the element's own space, so the matrix's translation column is
  // where it lands on screen.
  return {m[2][0], m[2][1]};
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
  return PlacementOf(gameObject()).ScreenToLocal(screen, local);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  UiPlacement p = PlacementOf(gameObject());
  Vector2 local;
  return p.ScreenToLocal(screen, local) && p.rect.Contains(local);
}

void RectTransform::set_offsetMin(Vector2 v) {
  // Moves the lower-left corner and keeps offsetMax still. With size 100, pivot 0.5 and position
  // 0, going from -50 to -30 gives delta 20, size 80 and position 10; offsetMax is still 10 + 40 =
  // 50.
  Vector2 delta = v - offsetMin();
  sizeDelta -= delta;
  anchoredPosition += delta * (Vector2(1) - pivot);
}

void RectTransform::set_offsetMax(Vector2 v) {
  // The mirror case: the position moves by the pivot's share of the change, which keeps offsetMin
  // still.
  Vector2 delta = v - offsetMax();
  sizeDelta += delta;
  anchoredPosition += delta * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  if (axis < 0 || axis > 1) return;
  Rect pr = parentRect();
  float parentSize = axis == 0 ? pr.width : pr.height;
  // The anchors already supply part of the size. In a parent 400 wide with anchors 0.25 and 0.75
  // they give 200, so a size of 300 needs a sizeDelta of 100.
  sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

void RectTransform::Stretch() {
  anchorMin = Vector2(0);
  anchorMax = Vector2(1);
  anchoredPosition = Vector2(0);
  sizeDelta = Vector2(0);
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

RectTransform* RectTransform::parentRectTransform() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponentInParent<RectTransform>() : nullptr;
}

RectTransform& RectTransform::Create(std::string name, Transform* parent) {
  return GameObject::Create(std::move(name), parent).AddComponent<RectTransform>();
}

RectTransform& EnsureRectTransform(GameObject& go) {
  if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
  return go.AddComponent<RectTransform>();
}

}  // namespace engine
