/*
 * Switches one character model on or off through its game object.
 */
#include "game/core/HumanSetting.h"

#include "engine/scene/GameObject.h"

namespace Velmora {

void HumanSetting::Show() { gameObject().SetActive(true); }

void HumanSetting::Hide() { gameObject().SetActive(false); }

}  // namespace Velmora
