/*
 * Offers a special customer for the current level and settles the offer once. Show resets
 * decided_; a watched ad or a skip sets it, and then either the game starts or the scene is
 * retried. Show leaves both buttons off, so FadeInButtons or ShowButtons has to follow.
 */
#include "game/progression/VipCustomerUI.h"

#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameMaster.h"
#include "game/core/MySoundManager.h"
#include "game/core/SceneChange.h"
#include "game/progression/ButonRewordVipCustomer.h"
#include "game/progression/ButtonSkipVipCustomer.h"
#include "game/ui/LevelUI.h"
#include "game/ui/ScreenHelpers.h"
#include "game/ui/UIManager.h"

namespace Velmora {

using screens::SetActive;

void VipCustomerUI::Show() {
  if (UIManager* ui = UIManager::Instance())
    if (Velmora::LevelUI* level = ui->LevelUI()) level->Hide();
  SetActive(_ButonRewordVipCustomer, false);
  SetActive(_ButtonSkipVipCustomer, false);
  decided_ = false;
  gameObject().SetActive(true);
  MySoundManager::PlayOnce(&MySoundManager::VipArrive);
}

void VipCustomerUI::Hide() { gameObject().SetActive(false); }

engine::Sequence VipCustomerUI::FadeInButtons() {
  if (ButonRewordVipCustomer* reward = _ButonRewordVipCustomer.get()) reward->FadeIn();
  engine::Sequence seq = engine::Sequence::Create();
  seq.AppendInterval(SkipDelay);
  // The button is looked up when the 1.2 seconds are over, and nothing fades in if it is gone by
  // then.
  seq.AppendCallback(engine::WeakCall(this, [](VipCustomerUI& v) {
    if (ButtonSkipVipCustomer* skip = v._ButtonSkipVipCustomer.get()) skip->FadeIn();
  }));
  seq.SetTarget(this);
  return seq;
}

void VipCustomerUI::ShowButtons() {
  SetActive(_ButonRewordVipCustomer, true);
  SetActive(_ButtonSkipVipCustomer, true);
}

void VipCustomerUI::OnTriggerButtonReword() {
  GameMaster* gm = GameMaster::Instance();
  // decided_ is not set here, so if the ad fails the player can still ask again or skip.
  if (!gm || decided_) return;
  gm->ShowRewardVideo(GameMaster::RewardVipCustomer, engine::WeakCall(this, &VipCustomerUI::VipCustomerSuccess),
                      engine::WeakCall(this, &VipCustomerUI::VipCustomerFailuer));
}

void VipCustomerUI::VipCustomerSuccess() {
  GameMaster* gm = GameMaster::Instance();
  // Tested again because the skip may have been taken while the ad was pending.
  if (!gm || decided_) return;
  decided_ = true;
  gm->SetVIP(gm->Level());
  Hide();
  gm->GameStart();
}

void VipCustomerUI::OnTriggerButtonSkip() {
  GameMaster* gm = GameMaster::Instance();
  if (!gm || decided_) return;
  decided_ = true;
  gm->SkipVIP(gm->Level());
  if (Velmora::SceneChange* sc = gm->SceneChange()) sc->Retry();
}

}  // namespace Velmora
