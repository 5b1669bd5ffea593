/*
 * Lets one tap through per showing, since Hide turns off the object whose active state the handler
 * tests first; a missing UIManager or room screen does not stop GameStart.
 */
#include "game/ui/StartButton.h"

#include "engine/scene/GameObject.h"
#include "game/core/GameMaster.h"
#include "game/progression/ClinicRoomSkinFloorUI.h"
#include "game/ui/UIManager.h"

namespace Velmora {

void StartButton::OnClickStart() {
  if (!gameObject().activeInHierarchy()) return;
  Hide();
  if (UIManager* ui = UIManager::Instance())
    if (Velmora::ClinicRoomSkinFloorUI* room = ui->ClinicRoomSkinFloorUI()) room->Hide();
  if (GameMaster* gm = GameMaster::Instance()) gm->GameStart();
}

void StartButton::Show() { gameObject().SetActive(true); }
void StartButton::Hide() { gameObject().SetActive(false); }

}  // namespace Velmora
