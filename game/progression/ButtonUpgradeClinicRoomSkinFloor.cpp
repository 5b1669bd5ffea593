/*
 * Sells the next level of one clinic-room floor for coins or a rewarded ad. Init fills the labels
 * and SetMode picks the face; OnTrigger then goes to UpgradeByMoney or, through the ad's
 * OnSuccess, to UpgradeByReword, and both end in Upgrade. Upgrade saves the level first and then
 * plays the camera move, the decoration's pop and the payment as one sequence. EnabledTrigger
 * closes when a tap is taken and opens again in SetMode or after a failed ad, so one tap cannot
 * start two upgrades.
 */
#include "game/progression/ButtonUpgradeClinicRoomSkinFloor.h"

#include <algorithm>
#include <cctype>

#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/GameMaster.h"
#include "game/core/MyPrefsManager.h"
#include "game/core/MySoundManager.h"
#include "game/progression/ClinicRoomSkinFloor.h"
#include "game/progression/ClinicRoomSkinFloorBase.h"
#include "game/progression/ClinicRoomSkinFloorUI.h"
#include "game/progression/ClinicRoomSkinObject.h"
#include "game/progression/CoinUI.h"
#include "game/progression/RoomEffects.h"
#include "game/progression/RoomRewardedAd.h"
#include "game/ui/UIManager.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

namespace {
constexpr float kEffectLifetime = 1.0f;
constexpr float kFloorPopDuration = 0.75f;
constexpr float kSettleSeconds = 0.5f;

using screens::SetActive;
void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.get()) t->text = std::move(text);
}
ClinicRoomSkinFloor* FloorRoomView() {
  GameMaster* gm = GameMaster::Instance();
  return gm ? gm->ClinicRoomSkinFloor() : nullptr;
}
ClinicRoomSkinFloorUI* RoomViewScreen() {
  UIManager* ui = UIManager::Instance();
  return ui ? ui->ClinicRoomSkinFloorUI() : nullptr;
}
}  // namespace

const Tidekit::Analytics::EventKey<std::string, std::string, int32_t>&
ButtonUpgradeClinicRoomSkinFloor::EventKeyUpgradeClinicRoomSkin() {
  static const Tidekit::Analytics::EventKey<std::string, std::string, int32_t> key{
      "upgrade_clinic_room_skin", "upgrade_type", "skin_type", "level"};
  return key;
}

int ButtonUpgradeClinicRoomSkinFloor::Level() const {
  MyPrefsManager* prefs = MyPrefsManager::Instance();
  return prefs ? prefs->GetClinicRoomSkinLevel(_ClinicRoomSkinType) : MyPrefsManager::DefaultLevel;
}

bool ButtonUpgradeClinicRoomSkinFloor::IsMaxLevel() const {
  ClinicRoomSkinFloorBase* floor = _ClinicRoomSkinFloorBase.get();
  // A button without a floor counts as being at the highest level. OnTrigger relies on this: it
  // returns before it would use the null floor.
  if (!floor) return true;
  // With 5 prices in the cost table, level 5 and above count as highest, even if the floor itself
  // still has decorations left.
  const int level = Level();
  // A floor with more decorations than its cost table has prices for stops
  // where the prices end rather than handing out free levels.
  return floor->IsMaxLevel(level) || level >= static_cast<int>(floor->MoneyCost().size());
}

void ButtonUpgradeClinicRoomSkinFloor::WriteLevel(int level) { SetText(_TextLevel, "Lv" + std::to_string(level)); }

void ButtonUpgradeClinicRoomSkinFloor::Init() {
  std::string type(ToString(_ClinicRoomSkinType));
  // The unsigned char parameter matters: toupper is undefined for negative char values.
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
  SetText(_TextType, type);
  const int level = Level();
  WriteLevel(level);
  // The price has to be set before SetMode runs, because SetMode compares the player's coins with
  // MoneyCost.
  SetTextMoneyCost(level);
  if (ClinicRoomSkinFloorBase* floor = _ClinicRoomSkinFloorBase.get()) floor->SetupSkins();
  SetVisibleSkin(level);
  SetMode();
}

void ButtonUpgradeClinicRoomSkinFloor::SetTextMoneyCost(int level) {
  ClinicRoomSkinFloorBase* floor = _ClinicRoomSkinFloorBase.get();
  MoneyCost = floor ? floor->MoneyCostAt(level) : 0;
  SetText(_TextMoneyCost, std::to_string(MoneyCost));
}

void ButtonUpgradeClinicRoomSkinFloor::SetVisibleSkin(int level) {
  if (ClinicRoomSkinFloorBase* floor = _ClinicRoomSkinFloorBase.get()) floor->SetVisibleSkin(level);
}

void ButtonUpgradeClinicRoomSkinFloor::SetMode() {
  // All faces are switched off first, so the branches below only have to switch on what they need,
  // whatever face was shown before.
  SetActive(_MoneyParent, false);
  SetActive(_RewordParent, false);
  SetActive(_LevelMaxParent, false);
  SetActive(_ImageOn, false);
  SetActive(_ImageOff, false);
  if (IsMaxLevel()) {
    SetActive(_LevelMaxParent, true);
    SetActive(_ImageOff, true);
    return;
  }
  GameMaster* gm = GameMaster::Instance();
  // Without a game master the button falls back to the ad face.
  const bool affordable = gm && gm->HasCoin(MoneyCost);
  SetActive(affordable ? _MoneyParent : _RewordParent, true);
  SetActive(_ImageOn, true);
  EnabledTrigger = true;
}

void ButtonUpgradeClinicRoomSkinFloor::OnTrigger() {
  if (IsMaxLevel() || !EnabledTrigger) return;
  ClinicRoomSkinFloorBase* floor = _ClinicRoomSkinFloorBase.get();
  const int level = Level();
  // The cost is computed from the saved level again, not taken from the MoneyCost shown on the
  // label.
  const int cost = floor->MoneyCostAt(level);
  GameMaster* gm = GameMaster::Instance();
  if (gm && gm->HasCoin(cost)) {
    EnabledTrigger = false;
    UpgradeByMoney(level, cost);
    return;
  }
  // With too few coins and no ad loaded the tap is dropped while EnabledTrigger is still true, so
  // the player can tap again later.
  if (!RoomRewardedAd::IsLoaded()) return;
  EnabledTrigger = false;
  if (ClinicRoomSkinFloor* view = FloorRoomView()) view->StopCamera();
  RoomRewardedAd::Show(GameMaster::RewardUpgradeClinicRoomSkin,
                       engine::WeakCall(this, &ButtonUpgradeClinicRoomSkinFloor::OnSuccess),
                       engine::WeakCall(this, &ButtonUpgradeClinicRoomSkinFloor::OnFailuer));
}

void ButtonUpgradeClinicRoomSkinFloor::UpgradeByMoney(int level, int coin) {
  // The event carries the level being bought: going from level 2 to 3 sends 3.
  Tidekit::Analytics::AnalyticsManager::Instance().SendEvent(EventKeyUpgradeClinicRoomSkin(), std::string("Coin"),
                                                             std::string(ToString(_ClinicRoomSkinType)), level + 1);
  // Stays an inactive handle when there is neither a coin counter nor a game master; Upgrade
  // checks for that before adding it.
  engine::Sequence pay;
  UIManager* ui = UIManager::Instance();
  if (CoinUI* coins = ui ? ui->CoinUI() : nullptr) {
    pay = coins->SubCoin(coin);
  } else if (GameMaster* gm = GameMaster::Instance()) {
    gm->SubCoin(coin);  // no counter on screen: the coins are still taken
    pay = engine::Sequence::Create();
  }
  Upgrade(level, pay);
}

void ButtonUpgradeClinicRoomSkinFloor::UpgradeByReword(int level) {
  Tidekit::Analytics::AnalyticsManager::Instance().SendEvent(EventKeyUpgradeClinicRoomSkin(), std::string("Reward"),
                                                             std::string(ToString(_ClinicRoomSkinType)), level + 1);
  Upgrade(level, engine::Sequence::Create());
}

void ButtonUpgradeClinicRoomSkinFloor::Upgrade(int level, engine::Sequence addSequence) {
  const int next = level + 1;
  // Saved before any animation, so the purchase holds even if the sequence is cut short. From here
  // on Level() returns the new level, which is why the old one is passed in as a parameter.
  if (MyPrefsManager* prefs = MyPrefsManager::Instance()) prefs->SetClinicRoomSkinLevel(_ClinicRoomSkinType, next);
  MySoundManager::PlayOnce(&MySoundManager::Purchase);

  // Held weakly, since it runs later from the sequence, when the button may be gone.
  auto showLevel = engine::WeakCall(this, [next](ButtonUpgradeClinicRoomSkinFloor& button) {
    button.WriteLevel(next);
    button.SetTextMoneyCost(next);
    if (ClinicRoomSkinFloor* view = FloorRoomView()) view->StopCamera();
  });
  auto seq = engine::Sequence::Create();
  seq.AppendCallback([showLevel] {
    if (ClinicRoomSkinFloorUI* screen = RoomViewScreen()) screen->Hide();
    showLevel();
  });
  ClinicRoomSkinFloorBase* floor = _ClinicRoomSkinFloorBase.get();
  ClinicRoomSkinObject* skin = floor ? floor->SkinForLevel(next) : nullptr;
  ClinicRoomSkinFloor* view = FloorRoomView();
  if (skin) {
    if (view) {
      // The camera move and the pop start together; with no room view the pop plays alone.
      seq.Append(view->LookAtObject(*skin));
      seq.Join(AddSkin(*skin));
    } else {
      seq.Append(AddSkin(*skin));
    }
  }
  // The payment joins the decoration's animation if there is one. Without a decoration it is
  // appended, so that it doesn't run alongside the callback that hides the screen.
  if (addSequence.IsActive()) {
    if (skin)
      seq.Join(addSequence);
    else
      seq.Append(addSequence);
  }
  seq.AppendInterval(kSettleSeconds);
  seq.AppendCallback([] {
    ClinicRoomSkinFloorUI* screen = RoomViewScreen();
    if (screen) {
      // The faces are refreshed before the screen is shown again, so it does not reopen with the
      // state from before the purchase.
      screen->ButtonUpgradeClinicRoomSkinFloorsSetMode();
      screen->Show();
    }
    if (ClinicRoomSkinFloor* v = FloorRoomView()) v->StartCamera();
    if (GameMaster* gm = GameMaster::Instance()) gm->ReloadClinicSkin();
  });
}

engine::Sequence ButtonUpgradeClinicRoomSkinFloor::AddSkin(ClinicRoomSkinObject& skin) {
  // Both points are read before the scale drops to zero, as a marker parented under the decoration
  // would otherwise collapse onto its pivot.
  const engine::Vector3 burstAt = skin.PositionBuyFurniture().position();
  const engine::Vector3 sparkleAt = skin.PositionClinicRoomSkinKirakira().position();
  // Must come before the scale is zeroed: LayoutScale is the size the pop grows to.
  skin.RememberLayoutScale();
  engine::Transform& t = skin.transform();
  // This happens when the sequence is built, not when it plays, so the decoration is already
  // active but has no size until its pop.
  t.set_localScale(engine::Vector3(0));
  skin.gameObject().SetActive(true);

  auto seq = engine::Sequence::Create();
  seq.AppendCallback([burstAt, sparkleAt] {
    RoomEffects::Play(RoomEffects::BuyFurnitureTemplate(), burstAt, kEffectLifetime);
    // Timed to the pop's length, so the sparkle comes as the decoration reaches full size. It
    // captures only a position and does not need the button to be alive.
    engine::tween::DelayedCall(
        kFloorPopDuration,
        [sparkleAt] {
          ClinicRoomSkinFloor* view = FloorRoomView();
          engine::Transform* camera = view ? view->_Camera.get() : nullptr;
          // Halfway between camera and decoration: a camera at (0, 4, 0) and a sparkle point at
          // (0, 0, 8) give (0, 2, 4). Without a camera the sparkle plays at the point itself.
          const engine::Vector3 at = camera ? (camera->position() + sparkleAt) * 0.5f : sparkleAt;
          RoomEffects::Play(RoomEffects::ClinicRoomSkinKirakiraTemplate(), at, kEffectLifetime);
        },
        engine::TimeMode::Scaled);
  });
  seq.Append(engine::tween::Scale(t, skin.LayoutScale, kFloorPopDuration).SetEase(engine::Ease::InOutElastic));
  return seq;
}

// The level is read after the ad, not carried over from the tap.
void ButtonUpgradeClinicRoomSkinFloor::OnSuccess() { UpgradeByReword(Level()); }

// Undoes what OnTrigger did before the ad: it takes taps again and restarts the stopped camera.
void ButtonUpgradeClinicRoomSkinFloor::OnFailuer() {
  EnabledTrigger = true;
  if (ClinicRoomSkinFloor* view = FloorRoomView()) view->StartCamera();
}

}  // namespace Velmora
