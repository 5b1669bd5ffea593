#pragma once
// Canvas: a screen-space overlay on which the UI below it is drawn, above
// the 3D scene. Canvases draw in ascending sortingOrder (equal orders in
// hierarchy order); within a canvas later siblings draw on top.
//
// The scaler makes the game lay out the same at any window size: with
// ScaleWithScreenSize the canvas is `referenceResolution` big in canvas
// units, scaled to the screen by blending the width and height ratios
// (`matchWidthOrHeight` 0 width .. 1 height, geometric blend); with
// ConstantPixelSize one canvas unit is `scaleFactor` pixels.
#include "engine/app/Screen.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRevision.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class EventSystem;

class Canvas : public Behaviour {
 public:
  /// Canvases are known to the run's EventSystem, which lays out only their
  /// subtrees.
  Canvas();
  ~Canvas() override;

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  /// A canvas below another one draws as part of it unless this is set;
  /// then it sorts on its own sortingOrder.
  bool overrideSorting = false;

  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{540, 960};
  float matchWidthOrHeight = 0.5f;
  /// ConstantPixelSize: pixels per canvas unit.
  float scaleFactorSetting = 1.0f;

  /// Pixels per canvas unit for the current screen (the root canvas's
  /// factor for a nested canvas).
  [[nodiscard]] float scaleFactor() const;
  /// No Canvas above this one.
  [[nodiscard]] bool isRootCanvas() const;
  [[nodiscard]] Canvas& rootCanvas();
  /// Draws as its own layer (root, or overrideSorting).
  [[nodiscard]] bool sortsOnItsOwn() const { return isRootCanvas() || overrideSorting; }
  /// The sorting order it draws with (a nested canvas without override
  /// takes its parent canvas's).
  [[nodiscard]] int effectiveSortingOrder() const;
  /// The screen in pixels.
  [[nodiscard]] Rect pixelRect() const;

  /// The scaler's factor for a screen of `screen` pixels.
  [[nodiscard]] static float ScaleFor(Vector2 screen, Vector2 reference, float matchWidthOrHeight);

 private:
  EventSystem* events_ = nullptr;
  UiRevisionMark revisionMark_;  // the UI frame's tree is found again when it is made or goes
};

}  // namespace engine
