#pragma once
// LevelUI: the "Stage N" label of the HUD.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

namespace Velmora {

class LevelUI : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> Text;
  int Level = 1;

  /// Level from the game master, label written.
  void Start() override;
  /// The next ear of a group: one more.
  void AddLevel();
  void Show();
  void Hide();

 private:
  void Refresh();
};

}  // namespace Velmora
