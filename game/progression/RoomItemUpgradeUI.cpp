/*
 * Offers the first unowned room item of a fixed order and sells it for coins or for a watched ad.
 * Init picks the item, its price and the face; OnTrigger acts on that choice, and both ways to pay
 * meet in Purchase, which records ownership, plays the animations and calls Init again for the
 * next item. EnabledTrigger is lowered before an ad or a purchase starts, so a second tap in the
 * meantime does nothing.
 */
#include "game/progression/RoomItemUpgradeUI.h"

#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/ClinicRoom.h"
#include "game/core/GameMaster.h"
#include "game/core/Human.h"
#include "game/core/MySoundManager.h"
#include "game/progression/ClinicRoomSkins.h"
#include "game/progression/CoinUI.h"
#include "game/progression/MyUIUtils.h"
#include "game/progression/RoomRewardedAd.h"
#include "game/progression/SkinSettingUI.h"
#include "game/ui/StartButton.h"
#include "game/ui/UIManager.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

namespace {
using screens::SetActive;

/// The start screen around the button: skin settings, start button, patient.
void ShowStartScreen(bool show) {
  GameMaster* gm = GameMaster::Instance();
  if (Velmora::Human* human = gm ? gm->Human() : nullptr) show ? human->Show() : human->Hide();
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  if (SkinSettingUI* skins = ui->SkinSettingUI()) show ? skins->Show() : skins->Hide();
  if (StartButton* start = ui->StartButton()) show ? start->Show() : start->Hide();
}

}  // namespace

int RoomItemUpgradeUI::PriceOf(ClinicRoomSkin item) {
  // The two arrays run in parallel: Clock is at index 2, so its price is ClinicRoomUpgradeCoin[2],
  // which is 300.
  for (size_t i = 0; i < ClinicRoomGradeSkins.size(); ++i)
    if (ClinicRoomGradeSkins[i] == item) return ClinicRoomUpgradeCoin[i];
  return 0;
}

bool RoomItemUpgradeUI::EnabledUI() const {
  GameMaster* gm = GameMaster::Instance();
  return gm && !gm->UseRoomSkinViewMode;
}

bool RoomItemUpgradeUI::AllOwned() {
  GameMaster* gm = GameMaster::Instance();
  if (!gm) return false;
  for (ClinicRoomSkin item : ClinicRoomGradeSkins)
    if (!gm->HasClinickSkin(item)) return false;
  return true;
}

void RoomItemUpgradeUI::Show() {
  if (EnabledUI()) Init();
}

void RoomItemUpgradeUI::Hide() {
  StopHand();
  gameObject().SetActive(false);
}

void RoomItemUpgradeUI::Init() {
  // The room view replaces this screen; it never shows beside it.
  if (!EnabledUI()) {
    Hide();
    return;
  }
  // EnabledUI has just proved that the game master exists, so it is used below without a test.
  GameMaster* gm = GameMaster::Instance();
  bool found = false;
  // The scan starts from the front each time, so gaps are filled first: with Desk and Clock owned,
  // Chair is offered at 100.
  for (ClinicRoomSkin item : ClinicRoomGradeSkins)
    if (!gm->HasClinickSkin(item)) {  // 0 and 2 (skipped in a reveal) are both offered
      NextSkin = item;
      found = true;
      break;
    }
  if (!found) {
    Disaled();
    Hide();
    return;
  }
  Enabled();
  CoinNum = PriceOf(NextSkin);
  if (engine::Text* text = _TextCoin.get()) text->text = std::to_string(CoinNum);
  // Enabled has just switched this object on, so the return is taken only under an inactive
  // parent. Item and price are then up to date, but the face and the hand stay as they were.
  if (!gameObject().activeInHierarchy()) return;
  RoomItemUpgradeType =
      gm->HasCoin(CoinNum) ? Velmora::RoomItemUpgradeType::Money : Velmora::RoomItemUpgradeType::Reword;
  SetActive(_MoneyParent, false);
  SetActive(_RewordParent, false);
  if (RoomItemUpgradeType == Velmora::RoomItemUpgradeType::Reword) {
    StopHand();
    SetActive(_RewordParent, true);
  } else {
    SetActive(_MoneyParent, true);
    StartHand();
  }
}

void RoomItemUpgradeUI::Enabled() {
  EnabledTrigger = true;
  SetActive(_ImageOff, false);
  gameObject().SetActive(true);
}

void RoomItemUpgradeUI::Disaled() {
  EnabledTrigger = false;
  SetActive(_ImageOff, true);
}

void RoomItemUpgradeUI::OnTrigger() {
  if (!EnabledTrigger) return;
  GameMaster* gm = GameMaster::Instance();
  if (!gm) return;
  switch (RoomItemUpgradeType) {
    case Velmora::RoomItemUpgradeType::Money:
      // The coins are checked again because they may have changed since Init. If they are now too
      // few, this tap buys nothing and the next one takes the ad branch.
      if (gm->HasCoin(CoinNum)) {
        EnabledTrigger = false;
        UpgradeByMoney(NextSkin);
      } else {
        RoomItemUpgradeType = Velmora::RoomItemUpgradeType::Reword;
      }
      return;
    case Velmora::RoomItemUpgradeType::Reword: {
      // Show runs no callback when no ad is loaded, and EnabledTrigger would then stay false; so
      // this test must come before the flag is lowered.
      if (!RoomRewardedAd::IsLoaded()) return;
      EnabledTrigger = false;
      RoomRewardedAd::Show(GameMaster::RewardRoomItemUpgrade, engine::WeakCall(this, &RoomItemUpgradeUI::OnSuccess),
                           engine::WeakCall(this, &RoomItemUpgradeUI::OnFailuer));
      return;
    }
    case Velmora::RoomItemUpgradeType::Default: return;
  }
}

void RoomItemUpgradeUI::OnSuccess() {
  EnabledTrigger = false;
  UpgradeByReword(NextSkin);
}

void RoomItemUpgradeUI::OnFailuer() { EnabledTrigger = true; }

void RoomItemUpgradeUI::UpgradeByMoney(ClinicRoomSkin item) { Purchase(item, true); }

void RoomItemUpgradeUI::UpgradeByReword(ClinicRoomSkin item) { Purchase(item, false); }

// Charges CoinNum rather than PriceOf(item), so `item` must be the one Init chose last.
engine::Sequence RoomItemUpgradeUI::Purchase(ClinicRoomSkin item, bool payWithCoins) {
  GameMaster* gm = GameMaster::Instance();
  if (gm) gm->AddClinicRoomSkin(item);  // owned at once, before any animation
  MySoundManager::PlayOnce(&MySoundManager::Purchase);
  auto seq = engine::Sequence::Create();
  seq.AppendCallback([hide = engine::WeakCall(this, &RoomItemUpgradeUI::Hide)] {
    hide();
    ShowStartScreen(false);
  });
  engine::Sequence pay;
  if (payWithCoins) {
    UIManager* ui = UIManager::Instance();
    if (CoinUI* coins = ui ? ui->CoinUI() : nullptr)
      pay = coins->SubCoin(CoinNum);
    else if (gm)
      gm->SubCoin(CoinNum);
  }
  ClinicRoom* room = ClinicRoom::Instance();
  ClinicRoomSkins* items = room ? room->ClinicRoomSkins.get() : nullptr;
  engine::Sequence pop = items ? items->AddSkin(item) : engine::Sequence::Create();
  // Payment and pop run side by side, and the next step waits for the longer one. With no payment
  // animation (an ad, or coins taken straight from the game master) the pop runs alone.
  if (pay.IsActive())
    seq.Append(pay).Join(pop);
  else
    seq.Append(pop);
  // ShowStartScreen stands outside the weak call, so the start screen comes back even if this
  // button is gone. The bought item is owned by now, so Init moves on, for example from Desk at 30
  // to Chair at 100.
  seq.AppendCallback([reopen = engine::WeakCall(this, [](RoomItemUpgradeUI& ui) {
                        if (ui.EnabledUI()) ui.Init();
                        ui.EnabledTrigger = true;
                      })] {
    ShowStartScreen(true);
    reopen();
  });
  return seq;
}

void RoomItemUpgradeUI::StartHand() {
  StopHand();
  engine::Transform* hand = _Hand.get();
  if (!hand) return;
  // The resting scale is read once, before the first pulse has changed it; StopHand returns the
  // hand to it.
  if (!hasHandBase_) {
    handBase_ = hand->localScale();
    hasHandBase_ = true;
  }
  IsMoveTapHand = true;
  handPulse_ = StartRoutine(MyUIUtils::HandPulse(_Hand, handBase_, IsMoveTapHand));
}

void RoomItemUpgradeUI::StopHand() {
  IsMoveTapHand = false;
  handPulse_.Stop();
  if (engine::Transform* hand = _Hand.get(); hand && hasHandBase_) {
    // The tween is killed before the scale is reset, or its next step would overwrite the reset.
    // hasHandBase_ keeps the default base from being written to a hand that was never measured.
    engine::tween::Kill(*hand);
    hand->set_localScale(handBase_);
  }
}

}  // namespace Velmora
