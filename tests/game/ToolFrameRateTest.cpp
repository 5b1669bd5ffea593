// The drill's hit pause lasts as long in game time at 30 fps as at 240:
// the frames it counts are frames of 1/60 s.
#include "tests/game/GameSceneFixture.h"

#include <cmath>

#include "game/tools/Earpick.h"

namespace gametest {
namespace {

constexpr double kToolFrameRates[] = {30, 60, 144, 240};

class ToolFrameRateTest : public CoreFixture {
 protected:
  ToolFrameRateTest() {
    auto& rig = engine::GameObject::Create("Earpick");
    earpick = &rig.AddComponent<Velmora::Earpick>();
    earpick->set_enabled(false);
    master->_EarPick = earpick;
  }
  Velmora::Earpick* earpick = nullptr;
};

// A finger drags steadily to the right; a hit freezes the cursor, which
// then catches up with the whole drag.
TEST_F(ToolFrameRateTest, TheDrillsHitPauseHoldsTheCursorForTheSameGameTimeAtAnyFrameRate) {
  earpick->set_enabled(true);
  master->StartFlag = true;
  Ready();
  engine::Vector2 finger{270, 300};
  host.PointerDown(finger);
  host.Step(2);
  for (double fps : kToolFrameRates) {
    host.set_frameDelta(1.0 / fps);
    earpick->ResetMovePosition();
    earpick->FrameStop = 2;
    const float startX = earpick->MovePosition.x;
    double held = 0;
    for (int frame = 0; frame < 100 && earpick->MovePosition.x == startX; ++frame) {
      finger.x += 1;
      host.PointerMove(finger);
      host.Step();
      if (earpick->MovePosition.x == startX) held += 1.0 / fps;
    }
    EXPECT_NEAR(held, 2.0 / 60, 1.0 / fps + 1e-6) << fps << " fps";
    // The first frame after the pause brings the cursor the whole way.
    EXPECT_NEAR(earpick->MovePosition.x - startX, std::round(held * fps) + 1, 1e-3) << fps << " fps";
    finger.x = 270;
    host.PointerMove(finger);
    host.Step();
  }
}

}  // namespace
}  // namespace gametest
