#pragma once
// SkinUpgradeUI: a small panel with one button; tapping the button hides it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

namespace Velmora {

class SkinUpgradeUI : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _Button;

  /// The panel (this object) on / off.
  void Show();
  void Hide();
  void ShowButton();
  void HideButton();
  /// Bound to the button.
  void OnTriggerButton();
};

}  // namespace Velmora
