// The room-item button: its buying order and prices, its two faces, its
// purchases by coins and by rewarded ad, and when it shows at all.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ClinicRoom.h"
#include "game/progression/ClinicRoomSkins.h"
#include "game/progression/RoomItemUpgradeUI.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/game/ScriptedRewardedAds.h"

namespace gametest {
namespace {

using engine::GameObject;
using Velmora::ClinicRoomSkin;
using Velmora::RoomItemUpgradeUI;

// The fixture wires a bare button screen and a room with nine empty item objects by hand. The
// tests then drive it through Show, Init and OnTrigger, and read the result from the master's
// saved skins and coins and from the visible face.
class RoomItemUpgradeUITest : public CoreFixture {
 protected:
  RoomItemUpgradeUITest() {
    // The room view has to be off, since with it on the screen stays hidden whatever the coins
    // are.
    master->UseRoomSkinViewMode = false;
    GameObject& room = GameObject::Create("Room");
    auto& clinic = room.AddComponent<Velmora::ClinicRoom>();
    GameObject& itemsObject = GameObject::Create("ClinicRoomItems", &room.transform());
    items = &itemsObject.AddComponent<Velmora::ClinicRoomSkins>();
    clinic.ClinicRoomSkins = items;
    // Holding the addresses of the references lets the loop below give each slot its own object.
    engine::Ref<GameObject>* slots[] = {&items->_Desk,      &items->_Chair,  &items->_Clock,
                                        &items->_Curtain,   &items->_Locker, &items->_MedicalTrolley,
                                        &items->_MovablePC, &items->_PC,     &items->_Trash};
    for (auto* slot : slots) {
      GameObject& go = GameObject::Create("Item", &itemsObject.transform());
      // Items start inactive, so an active item later proves that a purchase revealed it.
      go.SetActive(false);
      *slot = &go;
    }
    GameObject& go = engine::RectTransform::Create("RoomItemUpgradeUI").gameObject();
    screen = &go.AddComponent<RoomItemUpgradeUI>();
    screen->_TextCoin =
        &engine::RectTransform::Create("TextCoin", &go.transform()).gameObject().AddComponent<engine::Text>();
    screen->_MoneyParent = money = &GameObject::Create("Money", &go.transform());
    screen->_RewordParent = reword = &GameObject::Create("Reword", &go.transform());
    screen->_ImageOff = off = &GameObject::Create("Off", &go.transform());
    screen->_Hand = &GameObject::Create("Hand", &go.transform()).transform();
    // The screen starts hidden, so a visible face in a test comes from that test's own calls.
    go.SetActive(false);
    Ready();
    host.Step();
  }

  // With both faces on this returns "moneyad" and with neither an empty string. Neither matches an
  // expected value, so a wrong mix of faces fails the comparison.
  [[nodiscard]] std::string Face() const {
    if (!screen->gameObject().activeSelf()) return "hidden";
    return std::string(money->activeSelf() ? "money" : "") + (reword->activeSelf() ? "ad" : "");
  }
  // State 0 is not owned, 1 is owned and 2 is skipped, which the shop treats as still for sale.
  void Own(ClinicRoomSkin item, int state = 1) { master->SetClinicRoomSkin(item, state); }

  ScriptedRewardedAds ads{host};
  Velmora::ClinicRoomSkins* items = nullptr;
  RoomItemUpgradeUI* screen = nullptr;
  GameObject *money = nullptr, *reword = nullptr, *off = nullptr;
};

// The price is met by an equal amount: 30 coins show the money face, 29 the ad face. The tapping
// hand moves only with the money face.
TEST_F(RoomItemUpgradeUITest, AFreshGameOffersTheDeskForThirtyCoins) {
  const struct {
    int coins;
    const char* face;
  } cases[] = {{29, "ad"}, {30, "money"}, {5000, "money"}};
  for (const auto& c : cases) {
    master->SetCoinNum(c.coins);
    screen->Show();
    EXPECT_EQ(screen->NextSkin, ClinicRoomSkin::Desk);
    EXPECT_EQ(screen->CoinNum, 30);
    EXPECT_EQ(screen->_TextCoin->text, "30");
    EXPECT_EQ(Face(), c.face) << c.coins;
    EXPECT_EQ(screen->IsMoveTapHand, std::string(c.face) == "money");
  }
}

// The offer is the first item in the fixed order whose state is not 1. With the desk owned, the
// chair skipped and the clock owned, it goes back to the chair at 100. The price belongs to the
// item, not to the number of items bought.
TEST_F(RoomItemUpgradeUITest, TheOrderSkipsOwnedItemsAndOffersSkippedOnesAgain) {
  const struct {
    std::vector<std::pair<ClinicRoomSkin, int>> states;
    ClinicRoomSkin offer;
    int price;
  } cases[] = {
      {{{ClinicRoomSkin::Desk, 1}}, ClinicRoomSkin::Chair, 100},
      {{{ClinicRoomSkin::Desk, 1}, {ClinicRoomSkin::Chair, 2}, {ClinicRoomSkin::Clock, 1}}, ClinicRoomSkin::Chair, 100},
      {{{ClinicRoomSkin::Desk, 2}, {ClinicRoomSkin::Chair, 1}}, ClinicRoomSkin::Desk, 30},
      {{{ClinicRoomSkin::Desk, 1},
        {ClinicRoomSkin::Chair, 1},
        {ClinicRoomSkin::Clock, 1},
        {ClinicRoomSkin::Curtain, 1},
        {ClinicRoomSkin::Locker, 1},
        {ClinicRoomSkin::MedicalTrolley, 1},
        {ClinicRoomSkin::MovablePC, 1}},
       ClinicRoomSkin::PC,
       7000},
      // Bought out of order (won in a reveal): the first not owned comes next.
      {{{ClinicRoomSkin::Trash, 1}, {ClinicRoomSkin::Desk, 1}}, ClinicRoomSkin::Chair, 100},
  };
  for (const auto& c : cases) {
    // The cases share one master, so all items are reset before the states of the next case are
    // set.
    for (ClinicRoomSkin item : RoomItemUpgradeUI::ClinicRoomGradeSkins) Own(item, 0);
    for (const auto& [item, state] : c.states) Own(item, state);
    screen->Init();
    EXPECT_EQ(screen->NextSkin, c.offer);
    EXPECT_EQ(screen->CoinNum, c.price);
  }
}

// 130 coins pay for the desk at 30 and the chair at 100, leaving exactly 0. The third offer
// therefore shows the ad face.
TEST_F(RoomItemUpgradeUITest, BuyingWithCoinsOwnsTheItemAtOnceAndMovesTheOfferOn) {
  master->SetCoinNum(130);
  screen->Show();
  screen->OnTrigger();
  EXPECT_TRUE(master->HasClinickSkin(ClinicRoomSkin::Desk));  // saved before the animation
  EXPECT_EQ(master->CoinNum(), 100);
  // EnabledTrigger is the lock against double purchases: it falls with the tap and rises again
  // only when the next offer is ready.
  EXPECT_FALSE(screen->EnabledTrigger);
  screen->OnTrigger();  // ignored while it animates
  EXPECT_EQ(master->CoinNum(), 100);
  // The item is switched on in the same call as the purchase; its scale then has to reach 1 within
  // the next second or so.
  EXPECT_TRUE(items->_Desk->activeSelf());
  // The button disappears while the item is revealed and returns by itself with the next offer.
  host.Step(2);
  EXPECT_EQ(Face(), "hidden");
  host.StepSeconds(1.0);
  EXPECT_NEAR(items->_Desk->transform().localScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(screen->NextSkin, ClinicRoomSkin::Chair);
  EXPECT_EQ(screen->_TextCoin->text, "100");
  EXPECT_EQ(Face(), "money");
  EXPECT_TRUE(screen->EnabledTrigger);
  screen->OnTrigger();
  host.StepSeconds(1.2);
  EXPECT_TRUE(master->HasClinickSkin(ClinicRoomSkin::Chair));
  EXPECT_EQ(master->CoinNum(), 0);
  EXPECT_EQ(Face(), "ad");
}

// Coins are checked again at the tap, not just when the face was drawn. The tap that finds too few
// neither buys nor asks for an ad; it only switches the type to Reword, and the following tap
// makes the request.
TEST_F(RoomItemUpgradeUITest, TooFewCoinsTurnTheNextTapIntoAnAdRequest) {
  ads.Start();
  master->SetCoinNum(30);
  screen->Show();
  master->SetCoinNum(10);  // spent elsewhere while the coin face showed
  screen->OnTrigger();
  EXPECT_EQ(screen->RoomItemUpgradeType, Velmora::RoomItemUpgradeType::Reword);
  EXPECT_FALSE(master->HasClinickSkin(ClinicRoomSkin::Desk));
  EXPECT_TRUE(screen->EnabledTrigger);

  // No ad loaded: the tap asks for none and the button stays usable.
  ads.SetLoaded(false);
  screen->OnTrigger();
  // With no request made there is nothing to answer, so Shown stays at 0.
  ads.Answer();
  EXPECT_EQ(ads.Shown(), 0);
  EXPECT_TRUE(screen->EnabledTrigger);

  ads.SetLoaded(true);
  ads.ends = ScriptedRewardedAds::Ends::Failure;
  screen->OnTrigger();
  EXPECT_FALSE(screen->EnabledTrigger) << "a second tap while the ad shows";
  ads.Answer();
  EXPECT_EQ(ads.Keys(), std::vector<std::string>{"RoomItemUpgrade"});
  EXPECT_TRUE(screen->EnabledTrigger);  // a closed ad gives the button back
  EXPECT_FALSE(master->HasClinickSkin(ClinicRoomSkin::Desk));
  EXPECT_EQ(screen->NextSkin, ClinicRoomSkin::Desk);

  ads.ends = ScriptedRewardedAds::Ends::Success;
  screen->OnTrigger();
  ads.Answer();
  // Shown counts the failed ad as well as the successful one.
  EXPECT_EQ(ads.Shown(), 2);
  EXPECT_TRUE(master->HasClinickSkin(ClinicRoomSkin::Desk));
  EXPECT_EQ(master->CoinNum(), 10);  // the ad paid
  host.StepSeconds(1.2);
  EXPECT_EQ(screen->NextSkin, ClinicRoomSkin::Chair);
  EXPECT_TRUE(screen->EnabledTrigger);
}

// Eight items are owned beforehand and the coins match the last price exactly, so one tap
// completes the set. After that neither Show nor Init may bring the button back.
TEST_F(RoomItemUpgradeUITest, AfterTheNinthItemTheScreenHidesAndStaysHidden) {
  for (ClinicRoomSkin item : RoomItemUpgradeUI::ClinicRoomGradeSkins)
    if (item != ClinicRoomSkin::Trash) Own(item);
  master->SetCoinNum(10000);
  screen->Show();
  EXPECT_EQ(screen->NextSkin, ClinicRoomSkin::Trash);
  EXPECT_EQ(screen->CoinNum, 10000);
  screen->OnTrigger();
  host.StepSeconds(1.5);
  EXPECT_TRUE(RoomItemUpgradeUI::AllOwned());
  EXPECT_EQ(Face(), "hidden");
  screen->Show();
  screen->Init();
  EXPECT_EQ(Face(), "hidden");
}

// Both ways in are covered: Show must not activate the screen, and Init must hide it again after
// it was activated directly.
TEST_F(RoomItemUpgradeUITest, WithTheRoomViewOnTheScreenNeverShows) {
  master->UseRoomSkinViewMode = true;
  master->SetCoinNum(100);
  screen->Show();
  EXPECT_EQ(Face(), "hidden");
  screen->gameObject().SetActive(true);
  screen->Init();
  EXPECT_EQ(Face(), "hidden");
}

}  // namespace
}  // namespace gametest
