// The tutorial finger's figure of eight and its timed showing.
#include "game/ui/TutorialFinger.h"
#include "tests/game/UIManagerTestFixture.h"

namespace gametest {
namespace {

using Velmora::TutorialFinger;

TEST(TutorialFingerPath, OneLoopToEachSideOfTheStartPoint) {
  constexpr float kPi = 3.14159265f;
  const float xr = 140, yr = 70;
  struct Case {
    float rad;
    engine::Vector3 at;
  };
  const Case cases[] = {
      {2 * kPi, {0, 0, 0}},           // the start point
      {2 * kPi + kPi, {-140, 0, 0}},  // the far side of the first loop
      {2 * kPi + kPi / 2, {-70, 70, 0}},
      {4 * kPi, {0, 0, 0}},          // back at the start
      {4 * kPi + kPi, {140, 0, 0}},  // the far side of the second loop
      {4 * kPi + 3 * kPi / 2, {70, -70, 0}},
  };
  for (const Case& c : cases) {
    const engine::Vector3 p = TutorialFinger::PositionAt(c.rad, xr, yr);
    EXPECT_NEAR(p.x, c.at.x, 0.05f) << c.rad;
    EXPECT_NEAR(p.y, c.at.y, 0.05f) << c.rad;
    EXPECT_EQ(p.z, 0.0f);
  }
}

class TutorialFingerTest : public ScreensFixture {};

TEST_F(TutorialFingerTest, ShowsForItsTimeWhileMovingThenHides) {
  UseStage();
  BuildScreens();
  TutorialFinger& f = *ui->TutorialFinger();
  f.Show(5.0f);
  host.StepSeconds(1.0);
  EXPECT_TRUE(f.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(f.xRange, 140.0f);
  EXPECT_NE(f.finger->localPosition(), engine::Vector3(0));
  host.StepSeconds(4.1);
  EXPECT_FALSE(f.Enabled);
  EXPECT_FALSE(f.gameObject().activeSelf());
  // A step that ends hides it early; a later Show is not cut short by an
  // earlier timed one.
  f.Show(2.0f);
  host.StepSeconds(1.0);
  f.Hide();
  f.Show();
  host.StepSeconds(2.0);
  EXPECT_TRUE(f.gameObject().activeSelf());
}

}  // namespace
}  // namespace gametest
