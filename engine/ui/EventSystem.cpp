#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// A tap on a graphic goes to the first live Button on its object or above,
// interactable or not (a switched-off button still swallows the tap).
Button* ButtonAbove(const Graphic* g) {
  if (!g) return nullptr;
  for (const Transform* t = &g->transform(); t; t = t->parent())
    for (auto& owned : t->gameObject().components())
      if (auto* b = dynamic_cast<Button*>(owned.get()); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}
EventSystem::~EventSystem() = default;

EventSystem& EventSystem::current() { return Engine::Current().events(); }

const TextMeasurer& EventSystem::textMeasurer() const {
  static const MonospaceTextMeasurer fallback;
  return measurer_ ? *measurer_ : fallback;
}

Button* EventSystem::pressedButton() const { return pressedButton_.get(); }

void EventSystem::Process() {
  InputState& in = engine_.input();
  BuildUiFrame(engine_, layers_);
  pointerOverUI_ = HitTest(layers_, in.position()) != nullptr;

  if (in.pressedThisFrame()) {
    if (Button* old = pressedButton_.get()) old->OnPointerUp();
    pressedButton_ = nullptr;
    const UiElement* hit = HitTest(layers_, in.pressPosition());
    pressOverUI_ = hit != nullptr;
    Button* b = hit ? ButtonAbove(hit->graphic) : nullptr;
    if (enabled_ && b && b->IsInteractable()) {
      pressedButton_ = b;
      b->OnPointerDown();
    }
  }
  if (in.releasedThisFrame()) {
    Button* pressed = pressedButton_.get();
    pressedButton_ = nullptr;
    if (pressed) {
      pressed->OnPointerUp();
      const UiElement* hit = HitTest(layers_, in.position());
      if (enabled_ && hit && ButtonAbove(hit->graphic) == pressed) pressed->OnPointerClick();
    }
  }
}

Graphic* EventSystem::RaycastGraphic(Vector2 screenPoint) {
  BuildUiFrame(engine_, layers_);
  const UiElement* hit = HitTest(layers_, screenPoint);
  return hit ? hit->graphic : nullptr;
}

Button* EventSystem::RaycastButton(Vector2 screenPoint) { return ButtonAbove(RaycastGraphic(screenPoint)); }

}  // namespace engine
