#pragma once
// RetryUI: the screen of a failed stage; its button plays the stage again.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace Velmora {

class RetryUI : public engine::Behaviour {
 public:
  engine::Ref<engine::CanvasGroup> ImageIconCanvasGroup;

  /// The icon group fades in over 1 s.
  engine::Sequence FadeInIcon();
  /// The retry button: the scene is loaded again with the same stage.
  void OnClickRetry();
};

}  // namespace Velmora
