/*
 * Fits an element to the safe area by rewriting its anchors. Update compares the area and screen
 * size with those last applied and calls Apply only when one differs.
 */
#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeArea::Apply() {
  RectTransform& rt = EnsureRectTransform(gameObject());
  // Taken once, before the first write: clamping anchors that were already clamped would never let
  // them widen again.
  if (!remembered_) {
    baseMin_ = rt.anchorMin;
    baseMax_ = rt.anchorMax;
    remembered_ = true;
  }
  Rect safe = Screen::safeArea();
  Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  // Recorded before the size check, so Update doesn't retry an empty screen every frame.
  applied_ = safe;
  appliedScreen_ = screen;
  if (screen.x <= 0 || screen.y <= 0) return;
  Vector2 lo(safe.x / screen.x, safe.y / screen.y);
  Vector2 hi((safe.x + safe.width) / screen.x, (safe.y + safe.height) / screen.y);
  lo = glm::clamp(lo, Vector2(0), Vector2(1));
  hi = glm::clamp(hi, lo, Vector2(1));
  // On a screen 1000 high with a safe area from 50 to 950, anchors 0 and 1 become 0.05 and 0.95.
  rt.anchorMin = glm::clamp(baseMin_, lo, hi);
  rt.anchorMax = glm::clamp(baseMax_, lo, hi);
}

void SafeArea::Update() {
  Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  if (!(Screen::safeArea() == applied_) || screen != appliedScreen_) Apply();
}

}  // namespace engine
