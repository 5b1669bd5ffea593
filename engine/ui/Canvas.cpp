/*
 * Works out a canvas's scale and sorting order from the canvases above it and the screen size.
 * Both climb through ParentCanvas on each call, so they follow reparenting and switching without a
 * cache. The constructor and destructor keep the engine's EventSystem informed of which canvases
 * exist.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

Canvas* ParentCanvas(const Canvas& c) {
  // The climb starts at the parent, so a canvas does not find itself, and disabled canvases are
  // passed over.
  for (Transform* t = c.transform().parent(); t; t = t->parent())
    if (auto* above = t->gameObject().GetComponent<Canvas>(); above && above->enabled()) return above;
  return nullptr;
}

}  // namespace

Canvas::Canvas() {
  if (Engine* engine = Engine::CurrentOrNull()) {
    events_ = &engine->events();
    events_->AddCanvas(*this);
  }
}

Canvas::~Canvas() {
  // events_ is null for a canvas made with no current engine.
  if (events_) events_->RemoveCanvas(*this);
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
  // A side of zero or less has no usable ratio or logarithm.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  float logW = std::log2(screen.x / reference.x), logH = std::log2(screen.y / reference.y);
  // Blending logarithms gives the geometric mean: ratios 2 and 0.5 at match 0.5 become 1 and -1,
  // blend to 0 and give a factor of 1, where a plain average would give 1.25.
  return std::exp2(math::Lerp(logW, logH, math::Clamp01(match)));
}

bool Canvas::isRootCanvas() const { return ParentCanvas(*this) == nullptr; }

Canvas& Canvas::rootCanvas() {
  Canvas* c = this;
  while (Canvas* up = ParentCanvas(*c)) c = up;
  return *c;
}

float Canvas::scaleFactor() const {
  if (Canvas* up = ParentCanvas(*this)) return up->scaleFactor();
  switch (scaleMode) {
    case CanvasScaleMode::ConstantPixelSize: return scaleFactorSetting > 0 ? scaleFactorSetting : 1.0f;
    case CanvasScaleMode::ScaleWithScreenSize:
      return ScaleFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, referenceResolution,
                      matchWidthOrHeight);
  }
  return 1.0f;
}

int Canvas::effectiveSortingOrder() const {
  if (sortsOnItsOwn()) return sortingOrder;
  Canvas* up = ParentCanvas(*this);
  return up ? up->effectiveSortingOrder() : sortingOrder;
}

Rect Canvas::pixelRect() const {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace engine
