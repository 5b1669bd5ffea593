/*
 * Drives a skin button whose locked and selected states live in the active flags of its child
 * objects, not in fields. Lock and IsLocked both read the game master's setting when called, so a
 * change of that setting between the two makes IsLocked look at the other marker.
 */
#include "game/progression/ButtonSkin.h"

#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/core/GameMaster.h"
#include "game/progression/ButtonSelectTool.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

namespace {
using screens::SetActive;
bool IsActive(const engine::Ref<engine::GameObject>& go) {
  engine::GameObject* g = go.get();
  return g && g->activeSelf();
}
void SetIconVisible(const engine::Ref<engine::Image>& icon, bool visible) {
  if (engine::Image* image = icon.get()) image->gameObject().SetActive(visible);
}
}  // namespace

bool ButtonSkin::UseRewardUnlock() {
  GameMaster* gm = GameMaster::Instance();
  return gm && gm->UseRewardUnlockToolSkin;
}

bool ButtonSkin::IsLocked() const { return UseRewardUnlock() ? IsActive(_ImageRewardParent) : IsActive(_ImageHatena); }

void ButtonSkin::Lock() {
  const bool byAd = UseRewardUnlock();
  SetActive(_ImageHatena, !byAd);
  SetActive(_ImageRewardParent, byAd);
  // The picture stays visible behind the ad badge but is hidden with the question mark.
  SetIconVisible(_ImageIcon, byAd);
}

void ButtonSkin::Unlock() {
  SetActive(_ImageHatena, false);
  SetActive(_ImageRewardParent, false);
  SetIconVisible(_ImageIcon, true);
}

void ButtonSkin::Select() { SetActive(_ImageSelected, true); }
void ButtonSkin::UnSelect() { SetActive(_ImageSelected, false); }
bool ButtonSkin::IsSelected() const { return IsActive(_ImageSelected); }
void ButtonSkin::Show() { gameObject().SetActive(true); }
void ButtonSkin::Hide() { gameObject().SetActive(false); }

void ButtonSkin::SetIcon(const SkinIcon& icon) {
  if (engine::Image* image = _ImageIcon.get()) {
    image->sprite = icon.sprite;
    image->color = icon.color;
  }
}

void ButtonSkin::Nudge() {
  // The resting place is recorded only when no shake is running. With a rest x of 100, a tap while
  // the button is at 107 snaps it back to 100 instead of recording 107.
  if (nudge_.IsActive())
    nudge_.Kill();
  else
    restPosition_ = transform().localPosition();
  transform().set_localPosition(restPosition_);
  nudge_ =
      engine::tween::ShakePosition(transform(), 0.35f, engine::Vector3(10, 0, 0), 14, 0)
          .OnComplete(engine::WeakCall(this, [](ButtonSkin& b) { b.transform().set_localPosition(b.restPosition_); }));
}

}  // namespace Velmora
