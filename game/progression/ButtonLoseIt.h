#pragma once
// ButtonLoseIt: the "let it go" button of the reveal screens. The screen
// that shows it (ToolGetUI or SkinGetUI, found above the button) accepts the
// lose-it action only once this button has faded in fully.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace Velmora {

class ButtonLoseIt : public engine::Behaviour {
 public:
  static constexpr float FadeDuration = 1.0f;

  engine::Ref<engine::CanvasGroup> _CanvasGroup;

  /// Alpha 0, activate, fade to 1 over 1 s (InQuart); then the screen's
  /// TapableLoseIt is set.
  engine::Sequence FadeIn();
};

}  // namespace Velmora
