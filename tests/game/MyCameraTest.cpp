// The camera's flight into the ear and back to the room view, and the screen
// rates of each tool.
#include "tests/game/GameSceneFixture.h"

#include "engine/tween/Tweens.h"
#include "game/core/MyCamera.h"
#include "game/core/StageScreenRate.h"

namespace gametest {
namespace {

using Velmora::StageScreenRate;
using Velmora::StageType;

// Checks the camera's flight into the ear, its return to the room view and the screen rectangle
// given to several tools. The flight test places the camera before Ready, because the position it
// starts with is the one it remembers for the return.
class MyCameraTest : public CoreFixture {};

TEST_F(MyCameraTest, TheFlightStartsFromItsPlaceAndTheReturnCentresOnTheTray) {
  auto& go = engine::GameObject::Create("Camera");
  go.transform().set_position({0, 5, -20});
  auto& camera = go.AddComponent<Velmora::MyCamera>();
  auto& tray = engine::GameObject::Create("Tray");
  master->_Tray = &tray;
  Ready();
  host.Step();
  EXPECT_EQ(camera.StartPos, engine::Vector3(0, 5, -20));
  // Moves the camera off its place, so SetStartPosition has to set the position itself. StartPos
  // keeps the old value, which the return needs.
  go.transform().set_position({9, 9, 9});
  camera.SetStartPosition();
  EXPECT_EQ(go.transform().position(), camera.EarZoomInStartPosition);
  camera.StartCameraMove();
  host.StepSeconds(camera.EarZoomInTime + 0.05);
  EXPECT_LT(glm::distance(go.transform().localPosition(), camera.EarZoomInEndPosition), 1e-4f);
  tray.transform().set_position({3.5f, 0, 0});
  camera.CameraChange();
  // X comes from the tray (3.5), while y and z come from StartPos (5 and -20).
  EXPECT_EQ(go.transform().position(), engine::Vector3(3.5f, 5, -20));
  EXPECT_EQ(host.log().CountContaining("camerachange"), 1);
}

TEST(StageScreenRateTest, EachToolHasItsRectangle) {
  // Rates are fractions of the screen: on one 540 wide, Cotton's 0.25 to 0.8 spans 135 to 432.
  const struct {
    StageType type;
    float minW, maxW, minH, maxH;
  } cases[] = {{StageType::Cotton, 0.25f, 0.8f, 0.25f, 0.7f},  {StageType::Drill, 0.1f, 0.9f, 0.2f, 0.6f},
               {StageType::Laser, 0.1f, 0.7f, 0.2f, 0.6f},     {StageType::BugTweezers, 0.25f, 0.8f, 0.2f, 0.65f},
               {StageType::Disinfect, 0.1f, 0.8f, 0.2f, 0.7f}, {StageType::Coin, 0.1f, 0.9f, 0.2f, 0.9f}};
  for (const auto& c : cases) {
    const auto r = StageScreenRate::RatesFor(c.type);
    EXPECT_FLOAT_EQ(r.MinWidthRate, c.minW);
    EXPECT_FLOAT_EQ(r.MaxWidthRate, c.maxW);
    EXPECT_FLOAT_EQ(r.MinHeightRate, c.minH);
    EXPECT_FLOAT_EQ(r.MaxHeightRate, c.maxH);
  }
}

}  // namespace
}  // namespace gametest
