#pragma once
// The UI as laid out this moment: per canvas layer, its graphics back to
// front with their screen geometry, drawn colour and tap state. The
// renderer draws it; the EventSystem hit-tests it front to back.
#include <vector>

#include "engine/app/Screen.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Engine;
class Canvas;
class Graphic;
class Image;
class Text;

struct UiElement {
  Graphic* graphic = nullptr;
  Image* image = nullptr;  ///< when the graphic is an Image
  Text* text = nullptr;    ///< when the graphic is a Text
  Rect localRect;          ///< the element's rect in its own space
  Matrix3x3 localToScreen{1.0f};
  Vector2 corners[4];  ///< screen pixels: bottom-left, top-left, top-right, bottom-right
  Color color;         ///< graphic colour × button tint × group alpha
  float groupAlpha = 1.0f;
  bool raycastable = false;  ///< catches taps
  bool interactable = true;  ///< the groups above allow interaction
  [[nodiscard]] bool ContainsScreenPoint(Vector2 p) const;
};

struct UiLayer {
  Canvas* canvas = nullptr;
  int sortingOrder = 0;
  float scaleFactor = 1.0f;         ///< pixels per canvas unit
  std::vector<UiElement> elements;  ///< back to front
};

/// The canvases' subtrees with each object's UI components, kept by the
/// EventSystem between frames (defined in UiFrame.cpp).
struct UiTree;
struct UiTreeFree {
  void operator()(UiTree* tree) const;
};

/// Lays out every active, enabled canvas layer of `engine`, in draw order
/// (ascending sortingOrder, then hierarchy order). Graphics that are
/// disabled, inactive, or fully transparent by their groups are left out.
/// Only the canvases' subtrees are walked, over a tree of them that is made
/// again only when the hierarchy or its UI components change (so a frame
/// looks up no component by type), and `layers` is refilled in place: its
/// element lists keep their capacity from frame to frame.
void BuildUiFrame(Engine& engine, std::vector<UiLayer>& layers);

/// The front-most element under `screenPoint` that catches taps, or null.
[[nodiscard]] const UiElement* HitTest(const std::vector<UiLayer>& layers, Vector2 screenPoint);

}  // namespace engine
