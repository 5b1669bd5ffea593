#include "game/core/Creative.h"

#include "engine/scene/GameObject.h"
#include "game/core/GameMaster.h"

namespace Velmora {

// Checks every frame until the flag is set; nothing here switches the object back on.
void Creative::Update() {
  if (!GameMaster::IsInstantiated()) return;
  GameMaster* gm = GameMaster::Instance();
  if (gm && gm->StartFlag) gameObject().SetActive(false);
}

}  // namespace Velmora
