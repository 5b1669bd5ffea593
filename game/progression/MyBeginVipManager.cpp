#include "game/progression/MyBeginVipManager.h"

namespace Velmora {

void MyBeginVipManager::InitValidly() {
  // The flag lives for the whole run of the app: the object is kept across
  // scene loads.
  if (gameObject().transform().parent() == nullptr) DontDestroyOnLoad();
}

}  // namespace Velmora
