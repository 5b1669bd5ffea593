#pragma once
// Where a UI object sits: its rect in its own space and the matrix from
// that space to screen pixels. Shared by RectTransform's queries and the
// per-frame UI layout (which walks the tree top-down with PlaceChild).
#include "engine/app/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct UiPlacement {
  Rect rect;
  Matrix3x3 toScreen{1.0f};
  void Corners(Vector2 out[4]) const;
  bool ScreenToLocal(Vector2 screen, Vector2& local) const;
};

/// The screen as a rect in canvas units of `scale` pixels, centred on the origin.
[[nodiscard]] Rect ScreenRectInUnits(float scale);
/// The placement of a root canvas: the whole screen at its scale factor.
[[nodiscard]] UiPlacement RootCanvasPlacement(float scaleFactor);
/// The placement of `go` inside its parent's placement. An object without
/// a RectTransform fills its parent.
[[nodiscard]] UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& go);
/// The same with the Canvas and the RectTransform of `go` (null: none)
/// already found, as the UI frame keeps them.
[[nodiscard]] UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& go, const Canvas* canvas,
                                     const RectTransform* rt);
/// The placement of `go`, walking up to the root canvas (or the screen).
[[nodiscard]] UiPlacement PlacementOf(const GameObject& go);

/// The tint of the Button (on the graphic's object or above) whose target
/// is `graphic`; white when none.
[[nodiscard]] Color ButtonTintFor(const Graphic& graphic);

}  // namespace engine
