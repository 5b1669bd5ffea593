// OvalMove steps round an ellipse across its axis, one step per frame.
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "game/core/OvalMove.h"

namespace {

TEST(OvalMoveTest, EachAxisKeepsItsOwnCoordinateAndCirclesTheOthers) {
  const struct {
    Velmora::OvalMoveAxis axis;
    int fixed;  // the coordinate that stays
  } cases[] = {{Velmora::OvalMoveAxis::AxisX, 0},
               {Velmora::OvalMoveAxis::AxisY, 1},
               {Velmora::OvalMoveAxis::AxisZ, 2},
               {Velmora::OvalMoveAxis::None, 2}};
  for (const auto& c : cases) {
    engine::TestHost host;
    auto& go = engine::GameObject::Create("Mover");
    const engine::Vector3 start{1, 2, 3};
    go.transform().set_localPosition(start);
    auto& oval = go.AddComponent<Velmora::OvalMove>();
    oval.OvalMoveAxis = c.axis;
    oval.nSpeed = 90;
    host.Step();  // Start and the first step: 90 degrees
    engine::Vector3 p = go.transform().localPosition();
    EXPECT_FLOAT_EQ(p[c.fixed], start[c.fixed]);
    host.Step(3);  // a whole turn
    p = go.transform().localPosition();
    EXPECT_NEAR(oval.nDegree, 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(p, start), 0.25f, 1e-4f);  // back at angle 0: radius away along the first axis
  }
}

}  // namespace
