#pragma once
// StartButton: the button that starts a stage's zoom into the ear.
#include "engine/scene/Component.h"

namespace Velmora {

class StartButton : public engine::Behaviour {
 public:
  /// Hides itself and the clinic-room screen, then starts the stage.
  void OnClickStart();
  void Show();
  void Hide();
};

}  // namespace Velmora
