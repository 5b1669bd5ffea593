/*
 * Switches the panel and its button on and off independently; a tap switches off only the button,
 * and the panel stays until Hide is called.
 */
#include "game/progression/SkinUpgradeUI.h"

#include "engine/scene/GameObject.h"

namespace Velmora {

void SkinUpgradeUI::Show() { gameObject().SetActive(true); }
void SkinUpgradeUI::Hide() { gameObject().SetActive(false); }

void SkinUpgradeUI::ShowButton() {
  if (engine::GameObject* button = _Button.get()) button->SetActive(true);
}

void SkinUpgradeUI::HideButton() {
  if (engine::GameObject* button = _Button.get()) button->SetActive(false);
}

void SkinUpgradeUI::OnTriggerButton() { HideButton(); }

}  // namespace Velmora
