#pragma once
// EventSystem: sends the pointer to the UI. Once per frame, right after
// input, it lays out the UI, hit-tests the pointer front to back (higher
// canvas sortingOrder first, then later siblings) and:
//  - on press: remembers the front-most tap-catching graphic and presses
//    the Button on it or above it (when interactable);
//  - on release: clicks that button if the pointer is still over it and
//    it is still interactable.
// A non-interactable button still catches the tap, so nothing below it
// reacts. It also owns the UI's per-run services (the text measurer).
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Engine;
class Button;
class Canvas;
class Graphic;
class TextMeasurer;

class EventSystem {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  /// Called once per frame after input.
  void Process();

  /// The pointer is over a tap-catching UI graphic this frame.
  [[nodiscard]] bool IsPointerOverUI() const { return pointerOverUI_; }
  /// The last press (this frame's, or the one being held) began on UI.
  [[nodiscard]] bool pressStartedOverUI() const { return pressOverUI_; }
  /// While off, taps reach no button (IsPointerOverUI still reports).
  [[nodiscard]] bool enabled() const { return enabled_; }
  void set_enabled(bool enabled) { enabled_ = enabled; }

  /// The front-most tap-catching graphic at a screen point, now. The UI
  /// is laid out once for all the casts of a frame and again only after the
  /// scene changed (an object or component made or destroyed, a transform
  /// set, an object activated, a behaviour switched); a value written
  /// straight into a field (a RectTransform's anchors, a group's alpha)
  /// shows from the next frame or the next such change.
  [[nodiscard]] Graphic* RaycastGraphic(Vector2 screenPoint);
  /// The button a tap at `screenPoint` would reach (on or above the hit
  /// graphic), whether or not it is interactable; null when none.
  [[nodiscard]] Button* RaycastButton(Vector2 screenPoint);
  /// The button being held down, if any.
  [[nodiscard]] Button* pressedButton() const;

  /// The measurer Text uses; null restores the monospace default.
  void set_textMeasurer(const TextMeasurer* measurer) { measurer_ = measurer; }
  [[nodiscard]] const TextMeasurer& textMeasurer() const;

  [[nodiscard]] static EventSystem& current();

  /// The canvases with no canvas above them, in hierarchy order (kept
  /// until the tree changes).
  [[nodiscard]] const std::vector<Canvas*>& OutermostCanvases();
  /// Times the UI was laid out for RaycastGraphic/RaycastButton.
  [[nodiscard]] long long raycastLayouts() const { return raycastLayouts_; }

 private:
  friend class Canvas;
  friend void BuildUiFrame(Engine& engine, std::vector<UiLayer>& layers);
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

  Engine& engine_;
  // The canvases' subtrees as BuildUiFrame walks them (UiFrame.cpp).
  std::unique_ptr<UiTree, UiTreeFree> uiTree_;
  std::vector<UiLayer> layers_;
  // The layout the casts of this frame share.
  std::vector<UiLayer> raycastLayers_;
  long long raycastFrame_ = -1;
  uint64_t raycastRevision_ = 0;
  long long raycastLayouts_ = 0;
  std::vector<Canvas*> canvases_;  // every canvas of the run, in creation order
  std::vector<Canvas*> outermost_;
  uint64_t outermostRevision_ = 0;
  Ref<Button> pressedButton_;
  bool pointerOverUI_ = false;
  bool pressOverUI_ = false;
  bool enabled_ = true;
  const TextMeasurer* measurer_ = nullptr;
};

}  // namespace engine
