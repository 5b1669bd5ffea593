// The clinic-room floors: their prices and levels, the upgrade button's
// faces and upgrades (coins or a rewarded ad), and the room view's camera
// (drag, swing, return).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MyPrefsManager.h"
#include "game/progression/ButtonUpgradeClinicRoomSkinFloor.h"
#include "game/progression/ClinicRoomSkinFloor.h"
#include "game/progression/ClinicRoomSkinFloorDecor.h"
#include "game/progression/ClinicRoomSkinFloorFurniture.h"
#include "game/progression/ClinicRoomSkinFloorStation.h"
#include "game/progression/ClinicRoomSkinFloorUI.h"
#include "game/progression/ClinicRoomSkinObject.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/game/ScriptedRewardedAds.h"

namespace gametest {
namespace {

using engine::GameObject;
using engine::Vector3;
using Velmora::ButtonUpgradeClinicRoomSkinFloor;
using Velmora::ClinicRoomSkinFloorBase;
using Velmora::ClinicRoomSkinType;

// Plain pointers to one upgrade button, the floor it upgrades and the objects it shows or hides.
// AddFloor fills them in, and nothing here owns what it points to, so a FloorButton can be copied
// freely but is all null until Build has run.
struct FloorButton {
  ButtonUpgradeClinicRoomSkinFloor* button = nullptr;
  ClinicRoomSkinFloorBase* floor = nullptr;
  GameObject *money = nullptr, *reword = nullptr, *max = nullptr, *on = nullptr, *off = nullptr;
  engine::Text *type = nullptr, *level = nullptr, *cost = nullptr;

  // Spells out the active faces as one string. Each of the five objects adds its own word, so
  // comparing the whole string also proves the others are hidden: a button showing both prices
  // would read "money ad on" and fail a check for "ad on". The first three words carry a trailing
  // space, so "max off" has exactly one.
  [[nodiscard]] std::string Face() const {
    std::string f;
    if (money->activeSelf()) f += "money ";
    if (reword->activeSelf()) f += "ad ";
    if (max->activeSelf()) f += "max ";
    if (on->activeSelf()) f += "on";
    if (off->activeSelf()) f += "off";
    return f;
  }
  // Counts direct children by their own active flag, so the result does not depend on whether the
  // floor or the room view above them is hidden.
  [[nodiscard]] int VisibleDecorations() const {
    int n = 0;
    for (engine::Transform* c : floor->transform().children()) n += c->gameObject().activeSelf() ? 1 : 0;
    return n;
  }
};

/// A room view with a camera, the three floors (decorations in each as the
/// test asks) and the room-view screen holding their buttons.
class ClinicRoomSkinFloorTest : public CoreFixture {
 protected:
  // Wires up the whole object graph before Ready() and the first frame, so that the components
  // find their references set. It does not call the screen's InitializeSetup: a test first stores
  // the levels and coins it needs and then calls it.
  void Build(int decorations = 5) {
    camera = &GameObject::Create("Camera").transform();
    GameObject& root = GameObject::Create("RoomView");
    // The room stands away from the origin, so mixing up local and world positions would show. The
    // marker below, at local (0, 5, -12), ends up at world (60, 5, -12).
    root.transform().set_position({60, 0, 0});
    view = &root.AddComponent<Velmora::ClinicRoomSkinFloor>();
    GameObject& marker = GameObject::Create("CameraPosition", &root.transform());
    marker.transform().set_localPosition({0, 5, -12});
    view->_CameraPosition = &marker.transform();
    view->_Camera = camera;
    master->_ClinicRoomSkinFloor = view;

    screenObject = &engine::RectTransform::Create("ClinicRoomSkinFloorUI").gameObject();
    screen = &screenObject->AddComponent<Velmora::ClinicRoomSkinFloorUI>();
    ui = &GameObject::Create("UIManager").AddComponent<Velmora::UIManager>();
    ui->_ClinicRoomSkinFloorUI = screen;
    station = AddFloor<Velmora::ClinicRoomSkinFloorStation>(root, ClinicRoomSkinType::Station, decorations);
    furniture = AddFloor<Velmora::ClinicRoomSkinFloorFurniture>(root, ClinicRoomSkinType::Furniture, decorations);
    decor = AddFloor<Velmora::ClinicRoomSkinFloorDecor>(root, ClinicRoomSkinType::Dector, decorations);
    Ready();
    host.Step();
    // Must come before the two lines below, which copy the default pose to the camera so that a
    // test starts from a known place even if it never calls StartCamera.
    view->InitializeSetting();
    camera->set_position(view->DefaultCameraPosition);
    camera->set_rotation(view->DefaultCameraRotation);
  }

  // Creates a floor of the given component class with its decorations, and a button on the screen
  // object, then connects the two. The screen object must already exist, because the button
  // becomes its child.
  template <class Floor>
  FloorButton AddFloor(GameObject& root, ClinicRoomSkinType type, int decorations) {
    FloorButton b;
    GameObject& floorObject = GameObject::Create(std::string(Velmora::ToString(type)), &root.transform());
    b.floor = &floorObject.AddComponent<Floor>();
    for (int i = 0; i < decorations; ++i) {
      GameObject& d = GameObject::Create("Deco" + std::to_string(i), &floorObject.transform());
      // Spreads the decorations along x in steps of 3: with five of them, from -6 for the first to
      // 6 for the last. Each has its own spot, so the camera's target can be told apart.
      d.transform().set_localPosition({-6.0f + 3.0f * i, 0, 10});
      // Hidden at the start, so a decoration counted as visible later was switched on by the code
      // under test.
      d.SetActive(false);
    }
    GameObject& go = engine::RectTransform::Create("Button", &screenObject->transform()).gameObject();
    b.button = &go.AddComponent<ButtonUpgradeClinicRoomSkinFloor>();
    b.button->_ClinicRoomSkinType = type;
    b.button->_ClinicRoomSkinFloorBase = b.floor;
    auto face = [&go](const char* name) { return &GameObject::Create(name, &go.transform()); };
    auto text = [&go](const char* name) {
      return &engine::RectTransform::Create(name, &go.transform()).gameObject().AddComponent<engine::Text>();
    };
    // Each object goes both to the button's field and to the handle, so the tests look at the very
    // objects the button switches.
    b.button->_MoneyParent = b.money = face("Money");
    b.button->_RewordParent = b.reword = face("Reword");
    b.button->_LevelMaxParent = b.max = face("Max");
    b.button->_ImageOn = b.on = face("On");
    b.button->_ImageOff = b.off = face("Off");
    b.button->_TextType = b.type = text("Type");
    b.button->_TextLevel = b.level = text("Level");
    b.button->_TextMoneyCost = b.cost = text("Cost");
    return b;
  }

  // Reads the stored level, not the label, so a test can tell what is saved from what the button
  // shows.
  static int SavedLevel(ClinicRoomSkinType type) {
    return Velmora::MyPrefsManager::Instance()->GetClinicRoomSkinLevel(type);
  }
  // Changes the stored level only. Call it before InitializeSetup when the floor and button should
  // start from that level.
  static void SaveLevel(ClinicRoomSkinType type, int level) {
    Velmora::MyPrefsManager::Instance()->SetClinicRoomSkinLevel(type, level);
  }
  // The angle is read in the range 0 to 360, so a turn to -30 degrees comes back as 330. The
  // expectations below are written that way.
  float Yaw() const { return camera->localEulerAngles().y; }

  ScriptedRewardedAds ads{host};
  engine::Transform* camera = nullptr;
  Velmora::ClinicRoomSkinFloor* view = nullptr;
  GameObject* screenObject = nullptr;
  Velmora::ClinicRoomSkinFloorUI* screen = nullptr;
  Velmora::UIManager* ui = nullptr;
  FloorButton station, furniture, decor;
};

TEST_F(ClinicRoomSkinFloorTest, NewFloorsStartAtLevelOneWithTheirFirstPrice) {
  Build();
  screen->InitializeSetup();
  const struct {
    FloorButton* b;
    const char* type;
    const char* cost;
  } cases[] = {{&station, "STATION", "30"}, {&furniture, "FURNITURE", "60"}, {&decor, "DECTOR", "60"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(c.b->type->text, c.type);
    EXPECT_EQ(c.b->level->text, "Lv1");
    EXPECT_EQ(c.b->cost->text, c.cost);
    EXPECT_EQ(c.b->VisibleDecorations(), 0);
    EXPECT_EQ(c.b->Face(), "ad on");  // no coins yet
    EXPECT_TRUE(c.b->button->EnabledTrigger);
  }
  // The smallest of the three next prices: 30, 60 and 60.
  EXPECT_EQ(screen->ClinicRoomSkinMoneyCostMin(), 30);
  // Exactly the station's price, which shows that a balance equal to the cost is enough, while the
  // furniture at 60 still asks for an ad. The faces are refreshed by the call that follows.
  master->SetCoinNum(30);
  screen->ButtonUpgradeClinicRoomSkinFloorsSetMode();
  EXPECT_EQ(station.Face(), "money on");
  EXPECT_EQ(furniture.Face(), "ad on");
}

TEST_F(ClinicRoomSkinFloorTest, CostTablesByLevel) {
  Build();
  // The price at index n is what it takes to go from level n to n + 1. Levels start at 1, so index
  // 0 is a filler that the loop skips. The station differs from the other floors only in its first
  // price.
  const int stationCosts[] = {0, 30, 100, 300, 500, 800, 1200, 3000, 5000, 8000, 12000, 20000};
  const int others[] = {0, 60, 100, 300, 500, 800, 1200, 3000, 5000, 8000, 12000, 20000};
  for (int level = 1; level < 12; ++level) {
    EXPECT_EQ(station.floor->MoneyCostAt(level), stationCosts[level]) << level;
    EXPECT_EQ(furniture.floor->MoneyCostAt(level), others[level]) << level;
    EXPECT_EQ(decor.floor->MoneyCostAt(level), others[level]) << level;
  }
}

TEST_F(ClinicRoomSkinFloorTest, BuyingLevelTwoWithCoinsAddsTheFirstDecorationAndTurnsTheCamera) {
  Build();
  SetStageNum(3);  // the room view is offered from the second stage on
  master->SetCoinNum(100);
  screen->InitializeSetup();
  view->StartCamera();
  // Lets the camera finish its start move, so the distance measured below is taken from a resting
  // pose.
  host.StepSeconds(0.6);
  const Vector3 lookAt = station.floor->_Skins[0]->transform().position();
  const float before = engine::math::Distance(camera->position(), lookAt);

  station.button->OnTrigger();
  // Saved and paid before any animation.
  EXPECT_EQ(SavedLevel(ClinicRoomSkinType::Station), 2);
  EXPECT_EQ(master->CoinNum(), 70);
  EXPECT_FALSE(station.button->EnabledTrigger);
  station.button->OnTrigger();  // a second tap while it animates changes nothing
  EXPECT_EQ(SavedLevel(ClinicRoomSkinType::Station), 2);
  // A count of exactly one also shows that the second tap logged nothing.
  EXPECT_EQ(host.log().CountContaining("upgrade_clinic_room_skin, upgrade_type=Coin, skin_type=Station, level=2"), 1);

  host.Step(2);
  EXPECT_FALSE(screenObject->activeSelf());  // hidden while the decoration pops in
  EXPECT_FALSE(view->EnableInput);
  EXPECT_EQ(station.VisibleDecorations(), 1);
  EXPECT_TRUE(station.floor->_Skins[0]->gameObject().activeSelf());
  host.StepSeconds(0.55);
  // The camera has come half-way to the decoration and looks at it.
  EXPECT_NEAR(engine::math::Distance(camera->position(), lookAt), before * 0.5f, 0.05f);
  // A dot product of unit vectors above 0.999 means the view direction is within about 2.6 degrees
  // of the decoration.
  EXPECT_GT(glm::dot(camera->forward(), engine::math::Normalized(lookAt - camera->position())), 0.999f);

  host.StepSeconds(1.5);
  EXPECT_TRUE(screenObject->activeSelf());
  EXPECT_EQ(station.level->text, "Lv2");
  EXPECT_EQ(station.cost->text, "100");
  EXPECT_EQ(station.Face(), "ad on");  // 70 coins left, 100 needed
  EXPECT_TRUE(station.button->EnabledTrigger);
  EXPECT_NEAR(station.floor->_Skins[0]->transform().localScale().x, 1.0f, 1e-4f);
  host.StepSeconds(0.6);
  EXPECT_TRUE(view->EnableUpdate);  // the camera is back and swinging
  EXPECT_TRUE(view->EnableInput);
}

TEST_F(ClinicRoomSkinFloorTest, TheLastLevelShowsTheMaxFaceAndIgnoresTaps) {
  Build(5);
  // A floor at level n shows n - 1 decorations, so level 5 shows four and the fifth arrives with
  // level 6, the highest level for five decorations.
  SaveLevel(ClinicRoomSkinType::Furniture, 5);
  master->SetCoinNum(100000);
  screen->InitializeSetup();
  EXPECT_EQ(furniture.VisibleDecorations(), 4);
  EXPECT_EQ(furniture.Face(), "money on");
  furniture.button->OnTrigger();  // 5 -> 6: the fifth decoration, the last level
  host.StepSeconds(2.5);
  EXPECT_EQ(SavedLevel(ClinicRoomSkinType::Furniture), 6);
  EXPECT_EQ(furniture.VisibleDecorations(), 5);
  EXPECT_TRUE(furniture.button->IsMaxLevel());
  EXPECT_EQ(furniture.Face(), "max off");
  // Taken after the paid upgrade, so the second tap is checked against the balance it found. That
  // balance is 100000 less the level 5 price of 800, or 99200.
  const int coins = master->CoinNum();
  furniture.button->OnTrigger();
  host.StepSeconds(1);
  EXPECT_EQ(SavedLevel(ClinicRoomSkinType::Furniture), 6);
  EXPECT_EQ(master->CoinNum(), coins);
  EXPECT_EQ(coins, 100000 - 800);
}

TEST_F(ClinicRoomSkinFloorTest, ALevelWithoutADecorationStillRaisesLevelAndCostWithoutACameraMove) {
  Build(1);
  SaveLevel(ClinicRoomSkinType::Station, 2);
  screen->InitializeSetup();
  const Vector3 cameraBefore = camera->position();
  // Calls Upgrade directly, bypassing OnTrigger and its choice between coins and ad. It is given
  // the current level 2 and saves 3. The only decoration already came with level 2, so there is
  // nothing to show and the camera must stay exactly where it was.
  station.button->Upgrade(2, engine::Sequence::Create());
  EXPECT_EQ(SavedLevel(ClinicRoomSkinType::Station), 3);
  host.StepSeconds(0.3);
  EXPECT_EQ(camera->position(), cameraBefore);
  EXPECT_EQ(station.level->text, "Lv3");
  EXPECT_EQ(station.cost->text, "300");
  EXPECT_EQ(station.VisibleDecorations(), 1);
}

TEST_F(ClinicRoomSkinFloorTest, TooFewCoinsTakeTheAdRoute) {
  Build();
  ads.Start();
  screen->InitializeSetup();
  // No ad loaded: the tap does nothing and the button keeps accepting taps.
  ads.SetLoaded(false);
  decor.button->OnTrigger();
  ads.Answer();
  EXPECT_EQ(ads.Shown(), 0);
  EXPECT_TRUE(decor.button->EnabledTrigger);
  EXPECT_EQ(SavedLevel(ClinicRoomSkinType::Dector), 1);

  ads.SetLoaded(true);
  ads.ends = ScriptedRewardedAds::Ends::Failure;
  // StartCamera has not run in this test, so both flags are raised by hand. Otherwise the check
  // after the tap could pass without the button having stopped anything.
  view->EnableInput = view->EnableUpdate = true;
  decor.button->OnTrigger();
  EXPECT_FALSE(view->EnableInput);  // the camera stops while the ad shows
  ads.Answer();
  // A single key shows that the earlier tap, with no ad loaded, requested none.
  EXPECT_EQ(ads.Keys(), std::vector<std::string>{"UpgradeClinicRoomSkin"});
  EXPECT_TRUE(decor.button->EnabledTrigger);  // a closed ad gives the button back
  EXPECT_EQ(SavedLevel(ClinicRoomSkinType::Dector), 1);
  host.StepSeconds(0.6);
  EXPECT_TRUE(view->EnableInput);  // and restarts the camera

  ads.ends = ScriptedRewardedAds::Ends::Success;
  decor.button->OnTrigger();
  ads.Answer();
  EXPECT_EQ(SavedLevel(ClinicRoomSkinType::Dector), 2);
  EXPECT_EQ(master->CoinNum(), 0);
  EXPECT_EQ(host.log().CountContaining("upgrade_type=Reward, skin_type=Dector, level=2"), 1);
}

TEST_F(ClinicRoomSkinFloorTest, DraggingAcrossTheScreenTurnsThirtyDegreesAndStopsAtTheLimits) {
  Build();
  view->RotationAngleSpeed = 0;  // the drag alone
  view->_RotationAngleMin = -40;
  view->_RotationAngleMax = 40;
  view->EnableInput = true;
  // Dragging to the right lowers the yaw: 30 degrees from 0 gives -30, read as 330. The limits of
  // 40 are out of reach, so the drag back ends at 0 again.
  host.Drag({0, 400}, {540, 400}, 30);
  EXPECT_NEAR(Yaw(), 330.0f, 0.01f);
  host.Drag({540, 400}, {0, 400}, 30);
  EXPECT_NEAR(Yaw(), 0.0f, 0.01f);

  view->_RotationAngleMin = -25;
  view->_RotationAngleMax = 25;
  host.Drag({0, 400}, {540, 400}, 30);  // one degree a frame, stopped at -25
  EXPECT_NEAR(Yaw(), 335.0f, 0.01f);
  // From -25 to 25 is 50 degrees, more than the 30 a crossing turned above, so the drag is made
  // twice and the surplus must be held at the upper limit.
  host.Drag({540, 400}, {0, 400}, 60);
  host.Drag({540, 400}, {0, 400}, 60);
  EXPECT_NEAR(Yaw(), 25.0f, 0.01f);
}

TEST_F(ClinicRoomSkinFloorTest, TheSwingTurnsBackAtTheLimitsAndLevelsThePitch) {
  Build();
  view->_RotationAngleMin = -20;
  view->_RotationAngleMax = 20;
  camera->set_localEulerAngles({30, 0, 0});  // tipped: drifts back to the marker's 0
  view->EnableUpdate = true;
  // Negative yaws read as 340 to 360 and positive ones as 0 to 20, so each side keeps its own
  // extreme, starting from the value nearest the middle.
  float lowest = 360, highest = 0;
  for (int i = 0; i < 60 * 12; ++i) {
    host.Step();
    const float yaw = Yaw();
    // The forbidden zone is everything between the limits the long way round, with half a degree
    // of overshoot allowed on either side.
    ASSERT_FALSE(yaw > 20.5f && yaw < 339.5f) << yaw;
    if (yaw > 180)
      lowest = std::min(lowest, yaw);
    else
      highest = std::max(highest, yaw);
  }
  EXPECT_LT(lowest, 340.5f);
  EXPECT_GT(highest, 19.5f);
  const float pitch = camera->localEulerAngles().x;
  // A pitch slightly below zero reads as almost 360, so the shorter way round is measured: 359.95
  // counts as 0.05.
  EXPECT_LT(std::min(pitch, 360 - pitch), 0.1f);
}

TEST_F(ClinicRoomSkinFloorTest, StartCameraBringsTheYawBackInsideTheLimits) {
  Build();
  view->RotationAngleSpeed = 0;  // no swing once it has started
  const struct {
    float yaw;
    float expected;
  } cases[] = {{10, 10}, {25, 25}, {100, 20}, {300, 340}, {350, 340}};
  for (const auto& c : cases) {
    camera->set_localEulerAngles({0, c.yaw, 0});
    view->StartCamera();
    host.StepSeconds(0.6);
    EXPECT_NEAR(Yaw(), c.expected, 0.5f) << c.yaw;
    EXPECT_LT(engine::math::Distance(camera->position(), view->DefaultCameraPosition), 1e-3f);
    // Stops the camera before the next case sets a new yaw by hand, so each case begins with its
    // own StartCamera.
    view->StopCamera();
  }
}

}  // namespace
}  // namespace gametest
