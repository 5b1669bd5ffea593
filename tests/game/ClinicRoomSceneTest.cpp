// The room in the whole game scene: the room view fills up floor by floor,
// station decorations with a namesake stand in the clinic room, the start
// screen offers the room view or the room-item button as the setting says,
// and the autoplay bot's shopping spends the coins.
#include <set>

#include "engine/scene/GameObject.h"
#include "game/autoplay/ShopBot.h"
#include "game/core/MyPrefsManager.h"
#include "game/progression/ButtonUpgradeClinicRoomSkinFloor.h"
#include "game/progression/ClinicRoomSkinFloor.h"
#include "game/progression/ClinicRoomSkinFloorBase.h"
#include "game/progression/ClinicRoomSkinFloorUI.h"
#include "game/progression/ClinicRoomSkinObject.h"
#include "game/progression/SkinSettingUI.h"
#include "game/progression/RoomItemUpgradeUI.h"
#include "game/scene/RoomBuilderParts.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameSceneFixture.h"

namespace gametest {
namespace {

using Velmora::ClinicRoomSkin;
using Velmora::ClinicRoomSkinType;

class ClinicRoomSceneTest : public GameSceneFixture {
 protected:
  /// A returning player with coins, at the start screen.
  void ReachStartScreen(int stageNum, int coins) {
    SetStageNum(stageNum);
    Tidekit::IOUtility::EncryptedPrefs::SaveEncryptedInt("CoinNum", coins);
    LoadGame();
    ASSERT_TRUE(gm().LoadError().empty()) << gm().LoadError();
    // The patient walks in; with the room view on, the view opens and hides
    // the patient again.
    host.StepSeconds(1.25);
  }
  Velmora::UIManager& ui() { return *Velmora::UIManager::Instance(); }
  static int Level(ClinicRoomSkinType type) {
    return Velmora::MyPrefsManager::Instance()->GetClinicRoomSkinLevel(type);
  }
  /// Runs the bot's shopping until it hands the start back.
  bool Shop(Velmora::ShopBot& bot) {
    return host.StepUntil([&] { return bot.Step() == Velmora::ShopBot::Status::Done; }, 120);
  }
};

TEST_F(ClinicRoomSceneTest, EveryFloorHoldsAtLeastFiveDecorations) {
  ReachStartScreen(3, 0);
  Velmora::ClinicRoomSkinFloorUI* screen = ui().ClinicRoomSkinFloorUI();
  ASSERT_NE(screen, nullptr);
  std::set<std::string> names;
  for (Velmora::ButtonUpgradeClinicRoomSkinFloor* button : screen->UpgradeButtons()) {
    Velmora::ClinicRoomSkinFloorBase* floor = button->_ClinicRoomSkinFloorBase.get();
    ASSERT_NE(floor, nullptr);
    EXPECT_GE(floor->SkinCount(), 5) << Velmora::ToString(button->_ClinicRoomSkinType);
    EXPECT_LT(floor->SkinCount(), static_cast<int>(floor->MoneyCost().size()));
    for (auto& skin : floor->_Skins) names.insert(skin->gameObject().name());
  }
  EXPECT_EQ(names.size(), 18u);  // no two decorations share a name
}

TEST_F(ClinicRoomSceneTest, StationDecorationsWithANamesakeStandInTheClinicRoom) {
  ReachStartScreen(3, 100000);
  Velmora::ClinicRoomSkinFloor* view = gm().ClinicRoomSkinFloor();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->gameObject().activeSelf());  // a returning player lands in the room view
  engine::Transform& camera = *view->_Camera;
  // It opened as the scene started, yet from its own camera pose.
  EXPECT_LT(engine::math::Distance(camera.position(), view->_CameraPosition->position()), 0.5f);
  const float yaw = camera.localEulerAngles().y;
  host.StepSeconds(1.0);
  EXPECT_GT(std::abs(engine::math::DeltaAngle(yaw, camera.localEulerAngles().y)), 5.0f);  // it swings
  Velmora::ButtonUpgradeClinicRoomSkinFloor* station = nullptr;
  for (auto* b : ui().ClinicRoomSkinFloorUI()->UpgradeButtons())
    if (b->_ClinicRoomSkinType == ClinicRoomSkinType::Station) station = b;
  ASSERT_NE(station, nullptr);
  for (int i = 0; i < 4; ++i) {  // lamp, monitor, instrument tray, sink
    station->OnTrigger();
    host.StepSeconds(2.0);
  }
  EXPECT_EQ(Level(ClinicRoomSkinType::Station), 5);
  engine::Transform* items = gm().Room()->transform().Find("ClinicRoomItems");
  ASSERT_NE(items, nullptr);
  for (const char* name : {"StationLamp", "StationMonitor", "StationInstrumentTray"}) {
    engine::Transform* twin = items->Find(name);
    ASSERT_NE(twin, nullptr) << name;
    EXPECT_TRUE(twin->gameObject().activeSelf()) << name;
  }
  EXPECT_FALSE(items->Find("StationXRay")->gameObject().activeSelf());  // not bought yet
  EXPECT_EQ(items->Find("StationSink"), nullptr);                       // bought, but it has no namesake
  EXPECT_EQ(gm().CoinNum(), 100000 - 30 - 100 - 300 - 500);
}

TEST_F(ClinicRoomSceneTest, TheFirstStageShowsNoRoomScreens) {
  SetStageNum(0);
  LoadGame();
  ASSERT_TRUE(StepToStartButton());
  host.StepSeconds(0.5);
  EXPECT_FALSE(ui().ClinicRoomSkinFloorUI()->gameObject().activeInHierarchy());
  EXPECT_FALSE(ui().RoomItemUpgradeUI()->gameObject().activeInHierarchy());
  EXPECT_FALSE(ui().SkinSettingUI()->gameObject().activeInHierarchy());
  EXPECT_FALSE(gm().ClinicRoomSkinFloor()->gameObject().activeSelf());
}

TEST_F(ClinicRoomSceneTest, WithTheRoomViewOffTheBotBuysRoomItemsInOrder) {
  GameSettings("{\"UseRoomSkinViewMode\": false}");
  ReachStartScreen(3, 500);
  ASSERT_TRUE(ui().RoomItemUpgradeUI()->gameObject().activeInHierarchy());
  EXPECT_FALSE(ui().ClinicRoomSkinFloorUI()->gameObject().activeInHierarchy());
  Velmora::ShopBot bot;
  ASSERT_TRUE(Shop(bot));
  EXPECT_TRUE(gm().HasClinickSkin(ClinicRoomSkin::Desk));
  EXPECT_TRUE(gm().HasClinickSkin(ClinicRoomSkin::Chair));
  EXPECT_TRUE(gm().HasClinickSkin(ClinicRoomSkin::Clock));
  EXPECT_FALSE(gm().HasClinickSkin(ClinicRoomSkin::Curtain));  // 500 needed, 70 left
  EXPECT_EQ(gm().CoinNum(), 70);
  EXPECT_EQ(bot.Purchases(), 3);
  EXPECT_EQ(bot.SpentCoins(), 430);
  EXPECT_TRUE(gm().Room()->transform().Find("ClinicRoomItems")->Find("Clock")->gameObject().activeSelf());
}

TEST_F(ClinicRoomSceneTest, TheBotUpgradesTheCheapestFloorsAndEquipsAnotherOwnedSkin) {
  Tidekit::IOUtility::EncryptedPrefs::SaveEncryptedInt("EnabledToolSkinKeyPrefix_Cotton_2", 1);
  ReachStartScreen(3, 500);
  Velmora::ShopBot bot;
  ASSERT_TRUE(Shop(bot));
  // 30 + 60 + 60 + 100 + 100 + 100 = 450; the next level costs 300.
  EXPECT_EQ(Level(ClinicRoomSkinType::Station), 3);
  EXPECT_EQ(Level(ClinicRoomSkinType::Furniture), 3);
  EXPECT_EQ(Level(ClinicRoomSkinType::Dector), 3);
  EXPECT_EQ(gm().CoinNum(), 50);
  EXPECT_EQ(bot.Purchases(), 6);
  EXPECT_EQ(bot.SpentCoins(), 450);
  EXPECT_FALSE(gm().ClinicRoomSkinFloor()->gameObject().activeSelf());  // it left the room view
  EXPECT_EQ(gm().GetSelectToolSkin(Velmora::StageType::Cotton), 2);
  EXPECT_EQ(bot.SkinChanges(), 1);
  EXPECT_FALSE(ui().SkinSettingUI()->IsOpen());
}

}  // namespace
}  // namespace gametest
