// The rotation convention everything else rests on: left-handed, y up,
// z forward, Euler degrees applied z, then x, then y.
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/ExpectNear.h"

using namespace engine;

namespace {

using enginetest::ExpectNear;

}  // namespace

TEST(Euler, TurnsAxesTheWayOfTheConvention) {
  struct Case {
    Vector3 euler, input, expected;
  };
  // The last three only hold for the z, x, y order: any other order moves
  // the vector somewhere else.
  const Case cases[] = {
      {{0, 90, 0}, math::Forward(), math::Right()}, {{90, 0, 0}, math::Forward(), {0, -1, 0}},
      {{0, 0, 90}, math::Right(), math::Up()},      {{0, -90, 0}, math::Forward(), {-1, 0, 0}},
      {{90, 90, 0}, math::Forward(), {0, -1, 0}},   {{90, 0, 90}, math::Right(), math::Forward()},
      {{0, 90, 90}, math::Right(), math::Up()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(math::Euler(c.euler) * c.input, c.expected);
  }
}

TEST(Euler, AnglesReadBackInRange) {
  const Vector3 cases[] = {{30, 200, 10}, {-45, -90, 270}, {10, 0, -10}, {80, 359, 1}, {0, 720.5f, 0}};
  for (const Vector3& e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    Vector3 back = math::EulerAngles(math::Euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    ExpectNear(back, {math::Repeat360(e.x), math::Repeat360(e.y), math::Repeat360(e.z)}, 1e-2f);
  }
  // Straight up or down: all of the turn about y lands in y.
  Quaternion lock = math::Euler(90, 30, 0);
  EXPECT_LT(math::Angle(math::Euler(math::EulerAngles(lock)), lock), 0.01f);
}

TEST(Euler, LocalAnglesReadBackAsSetUntilTheRotationChanges) {
  TestHost host;
  Transform& t = GameObject::Create("T").transform();
  t.set_localEulerAngles({150, 0, 0});
  ExpectNear(t.localEulerAngles(), {150, 0, 0});
  t.set_localEulerAngles({-30, 400, 0});
  ExpectNear(t.localEulerAngles(), {330, 40, 0});

  // Set another way, the same turn reads as the equal decomposition.
  t.set_localRotation(math::Euler(150, 0, 0));
  Vector3 e = t.localEulerAngles();
  ExpectNear(e, {30, 180, 180}, 1e-2f);
  EXPECT_LT(math::Angle(math::Euler(e), math::Euler(150, 0, 0)), 0.01f);
}

TEST(MathHelpers, AnglesAndLookRotation) {
  const std::pair<float, float> repeats[] = {{370, 10}, {-90, 270}, {720, 0}, {-1, 359}, {359.5f, 359.5f}};
  for (auto [in, out] : repeats) EXPECT_NEAR(math::Repeat360(in), out, 1e-4f) << in;
  struct DeltaCase {
    float a, b, delta;
  };
  const DeltaCase deltas[] = {{0, 370, 10}, {350, 10, 20}, {10, 350, -20}, {-90, 90, 180}, {720, -1, -1}};
  for (const DeltaCase& c : deltas) EXPECT_NEAR(math::DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << " -> " << c.b;

  Quaternion q = math::LookRotation({1, 0, 0});
  ExpectNear(q * math::Forward(), {1, 0, 0});
  ExpectNear(q * math::Up(), {0, 1, 0});
  // Degenerate inputs give a usable rotation, never NaN.
  EXPECT_EQ(math::LookRotation({0, 0, 0}), math::Identity());
  Quaternion straightUp = math::LookRotation({0, 1, 0}, {0, 1, 0});
  ExpectNear(straightUp * math::Forward(), {0, 1, 0});
  EXPECT_EQ(math::AngleAxis(45, {0, 0, 0}), math::Identity());
  EXPECT_EQ(Color::FromHex(0xFF8000), Color(1, 128 / 255.0f, 0, 1));
}
