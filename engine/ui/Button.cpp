/*
 * Turns pointer calls into listener calls and works out the tint from the button's state. The
 * click and the tint both ask IsInteractable at the moment of use, so a change in a group above
 * counts at once.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

int ButtonClickedEvent::AddListener(std::function<void()> listener) {
  // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
  // listener.
  int id = nextId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void ButtonClickedEvent::RemoveListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; }),
                   listeners_.end());
}

void ButtonClickedEvent::Invoke() const {
  auto copy = listeners_;
  for (auto& e : copy)
    if (e.fn) e.fn();
}

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && EffectiveGroupState(gameObject()).interactable;
}

Color Button::currentTint() const {
  if (transition == ButtonTransition::None) return Color::White();
  Color c = !IsInteractable() ? colors.disabledColor : (pressed_ ? colors.pressedColor : colors.normalColor);
  float k = colors.colorMultiplier;
  auto clamp = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  // Alpha is scaled too. The default pressed grey 0.78 with a multiplier of 2 gives 1.56, clamped
  // to 1.
  return {clamp(c.r * k), clamp(c.g * k), clamp(c.b * k), clamp(c.a * k)};
}

Graphic* Button::tintTarget() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Button::OnPointerClick() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
