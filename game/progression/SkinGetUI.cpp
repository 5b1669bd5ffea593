/*
 * Settles what becomes of the room item being revealed. ClinicRoomSkin must be set before
 * FadeInButtons, which clears the last choice and brings in the buttons that fit the item. The ad
 * and the free take both end in GetSkinSuccess, which grants it, while OnTriggerLoseIt records it
 * as skipped. Both ends hide the reveal and show the start screen, and done_ lets only the first
 * of them act.
 */
#include "game/progression/SkinGetUI.h"

#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/ClinicRoom.h"
#include "game/core/GameMaster.h"
#include "game/core/MySoundManager.h"
#include "game/progression/ButtonFreeGet.h"
#include "game/progression/ButtonGetIt.h"
#include "game/progression/ButtonLoseIt.h"
#include "game/progression/ClinicRoomSkins.h"
#include "game/progression/NewSkinView.h"
#include "game/ui/ScreenHelpers.h"
#include "game/ui/UIManager.h"

namespace Velmora {

namespace {

using screens::SetActive;

constexpr float kSkinButtonsDelay = 1.0f;
constexpr float kLoseItDelay = 1.0f;

void HideView() {
  if (UIManager* ui = UIManager::Instance())
    if (Velmora::NewSkinView* view = ui->NewSkinView()) view->Hide();
}

void ShowStart() {
  if (GameMaster* gm = GameMaster::Instance()) gm->ShowStart();
}

}  // namespace

void SkinGetUI::Awake() {
  SetActive(_ButtonGetIt, false);
  SetActive(_ButtonLoseIt, false);
  SetActive(_ButtonFreeGet, false);
}

void SkinGetUI::SetRewordMode() {
  for (auto& go : _RewordModeObjects) SetActive(go, true);
  for (auto& go : _FreeModeObjects) SetActive(go, false);
}

engine::Sequence SkinGetUI::FadeInButtons() {
  // Left set from an earlier reveal, done_ would make the new buttons dead, and the tap flags
  // would accept taps too early.
  done_ = false;
  TapableLoseIt = false;
  FreeGetTapable = false;
  SetActive(_ButtonGetIt, false);
  SetActive(_ButtonLoseIt, false);
  SetActive(_ButtonFreeGet, false);
  engine::Sequence seq = engine::Sequence::Create();
  seq.AppendInterval(kSkinButtonsDelay);
  // The item is read while the sequence is built, so changing ClinicRoomSkin during the wait does
  // not change which buttons appear.
  if (ClinicRoomSkin == Velmora::ClinicRoomSkin::Desk) {
    seq.AppendCallback(engine::WeakCall(this, [](SkinGetUI& s) {
      if (ButtonFreeGet* b = s._ButtonFreeGet.get()) b->FadeIn();
    }));
  } else {
    seq.AppendCallback(engine::WeakCall(this, [](SkinGetUI& s) {
      if (ButtonGetIt* b = s._ButtonGetIt.get()) b->FadeIn();
    }));
    seq.AppendInterval(kLoseItDelay);
    seq.AppendCallback(engine::WeakCall(this, [](SkinGetUI& s) {
      if (ButtonLoseIt* b = s._ButtonLoseIt.get()) b->FadeIn();
    }));
  }
  seq.SetTarget(this);
  return seq;
}

void SkinGetUI::OnTriggerGetIt() {
  GameMaster* gm = GameMaster::Instance();
  if (!gm || done_) return;
  // done_ is not set here and the failure callback is empty, so after a failed ad the player can
  // try again or let the item go.
  gm->ShowRewardVideo(GameMaster::RewardGetSkin, engine::WeakCall(this, &SkinGetUI::GetSkinSuccess), [] {});
}

void SkinGetUI::OnTriggerFreeGetIt() {
  // done_ is tested in GetSkinSuccess, so a second tap grants nothing more.
  if (!FreeGetTapable) return;
  GetSkinSuccess();
}

void SkinGetUI::OnTriggerLoseIt() {
  if (!TapableLoseIt || done_) return;
  done_ = true;
  if (GameMaster* gm = GameMaster::Instance()) gm->SkipClinicRoomSkin(ClinicRoomSkin);
  HideView();
  ShowStart();
}

void SkinGetUI::GetSkinSuccess() {
  // If the item was let go while an ad was pending, done_ keeps it from being granted as well;
  // None means there is no item to grant.
  if (done_ || ClinicRoomSkin == Velmora::ClinicRoomSkin::None) return;
  done_ = true;
  if (GameMaster* gm = GameMaster::Instance()) gm->AddClinicRoomSkin(ClinicRoomSkin);
  MySoundManager::PlayOnce(&MySoundManager::Purchase);
  HideView();
  // Ownership is already recorded, so without a room in the scene only the display of the item is
  // skipped.
  if (ClinicRoom* room = ClinicRoom::Instance())
    if (Velmora::ClinicRoomSkins* skins = room->ClinicRoomSkins.get()) skins->AddSkin(ClinicRoomSkin);
  ShowStart();
}

}  // namespace Velmora
