#pragma once
// RectTransform: the rectangle of a UI object inside its parent's rectangle
// (the nearest ancestor RectTransform, or the Canvas), Unity-style:
//  - anchorMin/anchorMax: fractions of the parent rect that the element's
//    corners are tied to (equal anchors: a fixed size; apart: stretching);
//  - sizeDelta: the size added to the anchor box (the size itself when the
//    anchors meet);
//  - pivot: the point of the element (fractions of its own size) that sits
//    at anchoredPosition, measured from the pivot-weighted anchor point;
//  - the Transform beside it: localPosition (x, y) is added to
//    anchoredPosition, localScale (x, y) scales and the z rotation turns the
//    element about its pivot.
// Units are canvas units: screen pixels divided by the canvas scale factor.
// Screen points are pixels from the bottom-left.
#include "engine/app/Screen.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRevision.h"

namespace engine {

class Canvas;
class GameObject;
class Transform;

using Matrix3x3 = glm::mat3;  ///< 2D affine (homogeneous)

class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  /// The element's rectangle in its own space: origin at the pivot, so
  /// x = -pivot.x * width. A root Canvas's rect is the whole screen.
  [[nodiscard]] Rect rect() const;
  [[nodiscard]] Vector2 size() const;
  /// The parent's rect in the parent's own space (the screen for a root).
  [[nodiscard]] Rect parentRect() const;

  /// Maps this element's own space (pivot at the origin) to screen pixels.
  [[nodiscard]] Matrix3x3 localToScreenMatrix() const;
  /// The four corners in screen pixels: bottom-left, top-left, top-right,
  /// bottom-right.
  void GetWorldCorners(Vector2 corners[4]) const;
  /// The axis-aligned box around the corners, in screen pixels.
  [[nodiscard]] Rect screenRect() const;
  /// The pivot in screen pixels.
  [[nodiscard]] Vector2 screenPosition() const;
  /// A screen point in this element's own space; false when the element is
  /// degenerate (zero scale).
  bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
  [[nodiscard]] bool ContainsScreenPoint(Vector2 screen) const;

  // Edge offsets (Unity's offsetMin/offsetMax): corners relative to anchors.
  [[nodiscard]] Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  [[nodiscard]] Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1) - pivot); }
  void set_offsetMin(Vector2 v);
  void set_offsetMax(Vector2 v);
  /// Sets sizeDelta so that the size along one axis (0 x, 1 y) is `size`.
  void SetSizeWithCurrentAnchors(int axis, float size);
  /// Fills the parent: anchors 0..1, zero offsets.
  void Stretch();

  /// The Canvas this element is drawn on (nearest ancestor Canvas), or null.
  [[nodiscard]] Canvas* canvas() const;
  /// The parent rect holder: nearest ancestor RectTransform, or null.
  [[nodiscard]] RectTransform* parentRectTransform() const;

  /// A new UI object with a RectTransform under `parent` (null: the root).
  static RectTransform& Create(std::string name, Transform* parent = nullptr);

 private:
  UiRevisionMark revisionMark_;  // the UI frame's tree is found again when it is made or goes
};

/// The RectTransform of `go`, adding one when missing.
RectTransform& EnsureRectTransform(GameObject& go);

}  // namespace engine
