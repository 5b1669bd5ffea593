/*
 * Shows and hides the room by switching its whole game object.
 */
#include "game/core/ClinicRoom.h"

#include "engine/scene/GameObject.h"

namespace Velmora {

void ClinicRoom::Show() { gameObject().SetActive(true); }

void ClinicRoom::Hide() { gameObject().SetActive(false); }

}  // namespace Velmora
