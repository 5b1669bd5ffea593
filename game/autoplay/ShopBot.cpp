/*
 * Spends coins on room upgrades and changes a tool skin between stages, working the screens by
 * taps. Step is a state machine to be called once a frame: it makes at most one tap, then returns
 * Busy while that tap is released, the screen settles and a purchase plays out. Room shopping
 * comes before the skin change unless the skin screen is already open. What the bot has finished
 * is kept in flags that Reset clears when the GameMaster changes. Done means there is nothing to
 * do at the moment; only done_ makes it last for the stage.
 */
#include "game/autoplay/ShopBot.h"

#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameMaster.h"
#include "game/progression/ButtonSelectTool.h"
#include "game/progression/ButtonSkin.h"
#include "game/progression/ButtonUpgradeClinicRoomSkinFloor.h"
#include "game/progression/ClinicRoomSkinFloor.h"
#include "game/progression/ClinicRoomSkinFloorUI.h"
#include "game/progression/RoomItemUpgradeUI.h"
#include "game/progression/SkinSettingUI.h"
#include "game/ui/StartButton.h"
#include "game/ui/UIManager.h"

namespace Velmora {

namespace {
/// Frames to let a tapped screen settle before the next decision.
constexpr int kSettleFrames = 6;
/// A stage's shopping never holds the start longer than this (60 s).
constexpr int kMaxFramesPerStage = 60 * 60;

bool Visible(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
}  // namespace

// Clears what belongs to one stage. The totals purchases_, spent_ and skinChanges_ are left alone
// and run on across stages. An expectedCoins_ of -1 means that no purchase is waiting to be
// confirmed.
void ShopBot::Reset() {
  readyFrames_ = 0;
  framesThisStage_ = 0;
  settleFrames_ = 0;
  tapPending_ = false;
  roomViewDone_ = false;
  skinDone_ = false;
  done_ = false;
  expectedCoins_ = -1;
}

void ShopBot::Tap(engine::GameObject& element) {
  auto* rect = element.GetComponent<engine::RectTransform>();
  // Without a rectangle there is no point to tap, so nothing is pressed and no settling starts.
  if (!rect) return;
  tapAt_ = rect->screenRect().center();
  auto& input = engine::Engine::Current().input();
  // The tap goes through the screens like a finger's; when something lies
  // over the element the button is clicked directly, so the bot never stalls.
  engine::Button* reached = engine::EventSystem::current().RaycastButton(tapAt_);
  auto* wanted = element.GetComponent<engine::Button>();
  // An element without a Button of its own, such as a plain tap area, cannot be compared with what
  // the ray reached, so it gets the press at its centre.
  if (wanted && reached != wanted) {
    wanted->OnPointerClick();
  } else {
    input.PushDown(tapAt_);
    tapPending_ = true;
  }
  settleFrames_ = kSettleFrames;
}

// The room view and the skin screen count as well as the start button, so the bot still counts as
// being there once it has opened one of them.
bool ShopBot::AtStartScreen() {
  GameMaster* gm = GameMaster::Instance();
  UIManager* ui = UIManager::Instance();
  if (!gm || !ui || gm->StartFlag) return false;
  if (ClinicRoomSkinFloor* view = gm->ClinicRoomSkinFloor(); view && view->gameObject().activeSelf()) return true;
  if (SkinSettingUI* skins = ui->SkinSettingUI(); skins && skins->IsOpen()) return true;
  StartButton* start = ui->StartButton();
  return start && start->gameObject().activeInHierarchy();
}

ShopBot::Status ShopBot::Step() {
  GameMaster* current = GameMaster::IsInstantiated() ? GameMaster::Instance() : nullptr;
  // A different GameMaster is taken as a new stage and starts with fresh flags and a fresh frame
  // budget.
  if (current != master_.get()) {
    Reset();
    master_ = current;
  }
  if (done_ || !current) return Status::Done;
  // Press and release fall in separate steps. The settle count starts after the release, so a tap
  // costs one step for the release and six of waiting before the next decision.
  if (tapPending_) {
    engine::Engine::Current().input().PushUp(tapAt_);
    tapPending_ = false;
    return Status::Busy;
  }
  if (settleFrames_ > 0) {
    --settleFrames_;
    return Status::Busy;
  }
  GameMaster* gm = current;
  UIManager* ui = UIManager::Instance();
  // Steps spent on releasing and settling return above and are not counted towards the limit.
  // Setting done_ ends the shopping until the next Reset.
  if (!ui || gm->StartFlag || ++framesThisStage_ > kMaxFramesPerStage) {
    done_ = true;
    return Status::Done;
  }
  // With a purchase pending, this test is skipped, since its animation may have hidden the start
  // screen. Done is returned without setting done_, so the bot tries again on the next call.
  if (expectedCoins_ < 0 && !AtStartScreen()) {
    readyFrames_ = 0;  // not there yet (the clear screen, a reveal, the walk-in)
    return Status::Done;
  }
  // The start screen's pieces appear together; let them settle first.
  if (++readyFrames_ < kSettleFrames) return Status::Busy;
  if (expectedCoins_ >= 0) {
    // A purchase was tapped: wait for its animation to hand the screen back.
    auto* items = ui->RoomItemUpgradeUI();
    // Once everything is owned, a switched-off trigger is no longer read as a running animation,
    // so the bot does not go on waiting for it.
    const bool itemBusy = items && !items->EnabledTrigger && !RoomItemUpgradeUI::AllOwned();
    ClinicRoomSkinFloorUI* floors = ui->ClinicRoomSkinFloorUI();
    const bool floorBusy = floors && gm->ClinicRoomSkinFloor() &&
                           gm->ClinicRoomSkinFloor()->gameObject().activeSelf() && !floors->gameObject().activeSelf();
    if (itemBusy || floorBusy) return Status::Busy;
    // Counts the purchase only if the coins really went down. With 500 coins and a price of 120,
    // 380 is expected: at 380 the purchase counts and 120 is added to spent_; still at 500,
    // nothing counts. Either way the wait is over.
    if (gm->CoinNum() <= expectedCoins_) {
      ++purchases_;
      spent_ += coinsBeforePurchase_ - gm->CoinNum();
    }
    expectedCoins_ = -1;
  }
  if (SkinSettingUI* skins = ui->SkinSettingUI(); skins && skins->IsOpen()) return ChangeSkin();
  const Status room = gm->UseRoomSkinViewMode ? ShopRoomView() : ShopRoomItems();
  if (room == Status::Busy) return room;
  return ChangeSkin();
}

ShopBot::Status ShopBot::ShopRoomView() {
  GameMaster* gm = GameMaster::Instance();
  ClinicRoomSkinFloorUI* screen = UIManager::Instance()->ClinicRoomSkinFloorUI();
  ClinicRoomSkinFloor* view = gm->ClinicRoomSkinFloor();
  if (!screen || !view) return Status::Done;
  const bool open = view->gameObject().activeSelf();
  // Picks the cheapest upgrade that is affordable and not at its maximum; of two at the same
  // price, the earlier button wins.
  ButtonUpgradeClinicRoomSkinFloor* cheapest = nullptr;
  for (ButtonUpgradeClinicRoomSkinFloor* button : screen->UpgradeButtons()) {
    if (button->IsMaxLevel() || !gm->HasCoin(button->MoneyCost)) continue;
    if (!cheapest || button->MoneyCost < cheapest->MoneyCost) cheapest = button;
  }
  if (open) {
    if (!screen->gameObject().activeSelf()) return Status::Busy;  // an upgrade animates
    if (cheapest && cheapest->EnabledTrigger) {
      engine::Log::Info("ShopBot: upgrade " + std::string(ToString(cheapest->_ClinicRoomSkinType)) + " for " +
                        std::to_string(cheapest->MoneyCost));
      // The balance is noted before the tap, because Tap may click the button directly and the
      // coins could change within that call.
      coinsBeforePurchase_ = gm->CoinNum();
      expectedCoins_ = coinsBeforePurchase_ - cheapest->MoneyCost;
      Tap(cheapest->gameObject());
      return Status::Busy;
    }
    // Nothing more can be bought here. The flag keeps the bot from opening the view again in this
    // stage after it has gone back.
    roomViewDone_ = true;
    if (engine::GameObject* back = screen->_ButtonBack.get(); Visible(back)) {
      Tap(*back);
      return Status::Busy;
    }
    return Status::Done;
  }
  if (roomViewDone_ || !cheapest) return Status::Done;
  if (engine::GameObject* show = screen->_ButtonShow.get(); Visible(show)) {
    Tap(*show);
    return Status::Busy;
  }
  return Status::Done;
}

ShopBot::Status ShopBot::ShopRoomItems() {
  GameMaster* gm = GameMaster::Instance();
  RoomItemUpgradeUI* items = UIManager::Instance()->RoomItemUpgradeUI();
  if (!items || !Visible(&items->gameObject()) || !items->EnabledTrigger) return Status::Done;
  // Only items sold for coins are bought, one at a time; Step comes back here after each purchase
  // until the coins no longer reach.
  if (items->RoomItemUpgradeType != RoomItemUpgradeType::Money || !gm->HasCoin(items->CoinNum)) return Status::Done;
  engine::Log::Info("ShopBot: buy " + std::string(ToString(items->NextSkin)) + " for " +
                    std::to_string(items->CoinNum));
  coinsBeforePurchase_ = gm->CoinNum();
  expectedCoins_ = coinsBeforePurchase_ - items->CoinNum;
  Tap(items->gameObject());
  return Status::Busy;
}

bool ShopBot::PickSkinChange(StageType& tool, int& skin) const {
  GameMaster* gm = GameMaster::Instance();
  for (const SkinSettingUI::ToolEntry& entry : SkinSettingUI::ToolEntries) {
    if (!SkinSettingUI::IsToolButtonShown(entry.stageType, gm->Level(), gm->IsDevelopMode())) continue;
    const int equipped = gm->GetSelectToolSkin(entry.stageType);
    for (int k = 1; k < SkinSettingUI::SkinButtonCount; ++k) {
      // Starts just after the equipped skin and wraps round: with 5 buttons and skin 3 equipped,
      // it tries 4, 0, 1, 2. Skin 0 counts as owned without asking. The first shown tool with
      // another owned skin is taken; if there is none, tool and skin are left as they were.
      const int candidate = (equipped + k) % SkinSettingUI::SkinButtonCount;
      const bool owned = candidate == 0 || gm->GetEnabledToolSkin(entry.stageType, candidate) == 1;
      if (owned && candidate != equipped) {
        tool = entry.stageType;
        skin = candidate;
        return true;
      }
    }
  }
  return false;
}

// Runs over several steps, one tap each: open the screen, select the tool, tap the skin, close.
// The choice is worked out anew each time until skinDone_ is set; from then on an open screen is
// only closed and a closed one gives Done.
ShopBot::Status ShopBot::ChangeSkin() {
  SkinSettingUI* screen = UIManager::Instance()->SkinSettingUI();
  if (!screen) return Status::Done;
  StageType tool = StageType::Cotton;
  int skin = 0;
  const bool wanted = !skinDone_ && PickSkinChange(tool, skin);
  if (!screen->IsOpen()) {
    if (!wanted) return Status::Done;
    engine::Button* open = screen->_ButtonOpen.get();
    if (!open || !Visible(&open->gameObject())) return Status::Done;
    Tap(open->gameObject());
    return Status::Busy;
  }
  if (wanted && screen->SelectedStageType != tool) {
    ButtonSelectTool* button = screen->ToolButton(tool);
    if (!button || !Visible(&button->gameObject())) {
      // The tool cannot be selected, so the change is given up; the next call finds nothing wanted
      // and closes the screen.
      skinDone_ = true;
      return Status::Busy;
    }
    Tap(button->gameObject());
    return Status::Busy;
  }
  if (wanted && skin < static_cast<int>(screen->_ButtonSkins.size())) {
    skinDone_ = true;  // one change a stage, whether or not the button took it
    if (ButtonSkin* button = screen->_ButtonSkins[static_cast<size_t>(skin)].get();
        button && Visible(&button->gameObject())) {
      engine::Log::Info("ShopBot: equip skin " + std::to_string(skin) + " of " + std::string(ToString(tool)));
      ++skinChanges_;
      Tap(button->gameObject());
      return Status::Busy;
    }
  }
  skinDone_ = true;
  // Close the screen with its close button (the panel's tap area that calls
  // CloseSkinSetting), or directly when the layout has none.
  if (engine::GameObject* panel = screen->_Panel.get()) {
    if (engine::Transform* close = panel->transform().Find("ButtonClose")) {
      Tap(close->gameObject());
      return Status::Busy;
    }
  }
  screen->CloseSkinSetting();
  return Status::Busy;
}

}  // namespace Velmora
