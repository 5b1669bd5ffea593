#pragma once
// LoadingUI: the spinner shown while the start waits for remote
// configuration. At a first start the SDK's consent step spins its own busy
// ring on the dialog layer at the same time; the screen then leaves the ring
// to the layer (drawn over it), so the player sees one spinner, not two.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace Velmora {

class LoadingUI : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Indicator;
  /// The running spin, or an inactive handle.
  engine::Sequence LoadingSequence;

  /// Starts the spin (one turn a second, without end) and shows the screen.
  void Show();
  /// Hides the screen and stops the spin.
  void Hide();

  void Update() override;
};

}  // namespace Velmora
