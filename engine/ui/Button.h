#pragma once
// Button: calls its onClick listeners when tapped — pressed on it and
// released while still over it. It tints its target graphic (its own Image
// or Text by default) while pressed or not interactable.
#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiRevision.h"

namespace engine {

class Graphic;

/// A list of listeners; Invoke calls a copy, so a listener may add or
/// remove listeners (the change applies to the next click).
class ButtonClickedEvent {
 public:
  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke() const;
  [[nodiscard]] int listenerCount() const { return static_cast<int>(listeners_.size()); }

 private:
  struct Entry {
    int id;
    std::function<void()> fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

enum class ButtonTransition { None, ColorTint };

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
};

class Button : public Behaviour {
 public:
  bool interactable = true;
  ButtonClickedEvent onClick;
  ButtonTransition transition = ButtonTransition::ColorTint;
  ColorBlock colors;
  /// The graphic tinted; the object's own Image or Text when unset.
  Ref<Graphic> targetGraphic;

  /// interactable, enabled, active, and every CanvasGroup above allows it.
  [[nodiscard]] bool IsInteractable() const;
  [[nodiscard]] bool isPressed() const { return pressed_; }
  /// The tint multiplied into the target graphic's colour now.
  [[nodiscard]] Color currentTint() const;
  /// The graphic that the tint is aimed at (resolving the default).
  [[nodiscard]] Graphic* tintTarget() const;

  // Sent by the EventSystem.
  void OnPointerDown() { pressed_ = true; }
  void OnPointerUp() { pressed_ = false; }
  /// Calls the listeners when interactable.
  void OnPointerClick();

  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
  UiRevisionMark revisionMark_;  // the UI frame's tree is found again when it is made or goes
};

}  // namespace engine
