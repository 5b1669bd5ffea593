#pragma once
// SkipUI: the skip button. It slides in from the left 3 s after the tool is
// ready (only while the player may play); a rewarded ad skips the stage.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
}

namespace Velmora {

class SkipUI : public engine::Behaviour {
 public:
  static constexpr float OffScreenOffset = 800.0f;
  static constexpr float SlideDelay = 3.0f;
  static constexpr float SlideDuration = 1.0f;

  engine::Ref<engine::Button> Button;

  /// Places the button at the left edge, moves it off-screen and, 3 s of
  /// real time later, slides it back in if the player may play.
  void FadeIn();
  void Hide();
  /// The button: the "SkipLevel" rewarded ad, then the stage is skipped.
  void OnClickSkip();

 private:
  float shownX_ = 0;
  engine::Tween pendingSlide_;
};

}  // namespace Velmora
