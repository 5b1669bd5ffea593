/*
 * Slides the skip button in after a delay and skips the stage once the rewarded ad has paid out.
 * FadeIn parks the button off-screen and schedules the slide; the scheduled call checks the state
 * of the game again before it moves anything.
 */
#include "game/ui/SkipUI.h"

#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameMaster.h"
#include "game/progression/MyUIUtils.h"

namespace Velmora {

void SkipUI::FadeIn() {
  engine::Button* button = Button.get();
  if (!button) return;
  auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  // An earlier delayed slide or a running move would otherwise still act on the button after it is
  // repositioned.
  pendingSlide_.Kill();
  engine::tween::Kill(*rect);
  MyUIUtils::SetLeftSidePosition(button->transform());
  // Read after the left-edge placement and before the shift, so it holds the resting x. A resting
  // x of 60 puts the button at -740, and the slide brings it back to 60.
  shownX_ = rect->anchoredPosition.x;
  rect->anchoredPosition.x -= OffScreenOffset;
  button->gameObject().SetActive(true);

  pendingSlide_ =
      engine::tween::DelayedCall(SlideDelay,
                                 engine::WeakCall(this,
                                                  [](SkipUI& skip) {
                                                    engine::Button* b = skip.Button.get();
                                                    // The button may have been hidden during the delay.
                                                    if (!b || !b->gameObject().activeInHierarchy()) return;
                                                    GameMaster* gm = GameMaster::Instance();
                                                    // Only while the player may play the stage.
                                                    if (!gm || !gm->StartFlag) return;
                                                    if (auto* r = b->gameObject().GetComponent<engine::RectTransform>())
                                                      engine::tween::AnchorPosX(*r, skip.shownX_, SlideDuration);
                                                  }),
                                 engine::TimeMode::Real);
  pendingSlide_.SetTarget(this);
}

void SkipUI::Hide() {
  if (engine::Button* button = Button.get()) button->gameObject().SetActive(false);
}

void SkipUI::OnClickSkip() {
  GameMaster* gm = GameMaster::Instance();
  if (!gm) return;
  gm->ShowRewardVideo(
      GameMaster::RewardSkipLevel,
      [hide = engine::WeakCall(this, &SkipUI::Hide)] {
        hide();
        // Looked up again, because the pointer taken at the click may be out of date when the ad
        // ends.
        if (GameMaster* master = GameMaster::Instance()) master->StageSkip();
      },
      [] {});
}

}  // namespace Velmora
