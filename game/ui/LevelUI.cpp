/*
 * Takes the level from the game master once at start; AddLevel then counts up locally and rewrites
 * the label.
 */
#include "game/ui/LevelUI.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameMaster.h"

namespace Velmora {

void LevelUI::Start() {
  // Without a game master the default of 1 stands.
  if (GameMaster* gm = GameMaster::Instance()) Level = gm->Level();
  Refresh();
}

void LevelUI::Refresh() {
  if (engine::Text* t = Text.get()) t->text = "Stage " + std::to_string(Level);
}

void LevelUI::AddLevel() {
  Level += 1;
  Refresh();
}

void LevelUI::Show() { gameObject().SetActive(true); }
void LevelUI::Hide() { gameObject().SetActive(false); }

}  // namespace Velmora
