// Rigid bodies: falling under gravity with the Transform following, landing
// on solid colliders, kinematic bodies, forces, hand moves and repeatability.
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// A new fixture, and with it a new host, is built for each test, so no body or collider carries
// over from one test to the next.
struct BodyFixture : ::testing::Test {
  TestHost host{Options()};
  // Static, so it can run while the host member is still being initialised, and so the captureless
  // lambda in the repeatability test can call it too.
  static TestHost::Options Options() {
    TestHost::Options o;
    o.frameDelta = 0.02;  // one fixed step per frame
    return o;
  }
  // The sphere keeps its default radius of 0.5, which the landing heights below rely on. Position
  // is set before the body is added.
  Rigidbody& Ball(Vector3 at) {
    auto& go = GameObject::Create("Ball");
    go.transform().set_position(at);
    go.AddComponent<SphereCollider>();
    return go.AddComponent<Rigidbody>();
  }
};

// Bullet steps velocity first, then position.
float FallAfterSteps(int n) { return 9.81f * 0.02f * 0.02f * static_cast<float>(n * (n + 1)) / 2.0f; }

}  // namespace

TEST_F(BodyFixture, FallsUnderGravityAndItsTransformAndChildrenFollow) {
  auto& rb = Ball({0, 10, 0});
  auto& wax = GameObject::Create("Wax", &rb.transform());
  wax.transform().set_localPosition({1, 0, 0});
  wax.AddComponent<BoxCollider>().size = Vector3(0.2f);

  // 50 steps of 0.02 s make one second, so the speed reaches 9.81. The drop is 9.81 * 0.0004 *
  // 1275, about 5.003, which leaves the ball near y = 4.997.
  host.Step(50);
  EXPECT_NEAR(rb.transform().position().y, 10 - FallAfterSteps(50), 1e-3f);
  EXPECT_NEAR(rb.transform().position().x, 0, 1e-4f);
  EXPECT_NEAR(rb.velocity.y, -9.81f, 1e-3f);
  EXPECT_NEAR(wax.transform().position().y, rb.transform().position().y, 1e-4f);
  // The child's collider is found where the body fell to.
  RaycastHit hit;
  // The ray runs down x = 1, clear of the ball, which reaches only x = 0.5. It can meet only the
  // child's box, whose top is half of 0.2 above the centre.
  ASSERT_TRUE(Physics::Raycast({1, 20, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(&hit.collider->gameObject(), &wax);
  EXPECT_NEAR(hit.point.y, rb.transform().position().y + 0.1f, 1e-3f);
}

TEST_F(BodyFixture, KinematicStaysUntilReleased) {
  auto& rb = Ball({0, 10, 0});
  rb.isKinematic = true;
  host.Step(10);
  EXPECT_EQ(rb.transform().position(), Vector3(0, 10, 0));
  // Moved by hand while kinematic, then let go, as the dry wax is.
  rb.transform().set_position({2, 8, 0});
  // Stepping again after the hand move shows that the simulation does not write an older position
  // back over it.
  host.Step(5);
  EXPECT_EQ(rb.transform().position(), Vector3(2, 8, 0));
  rb.isKinematic = false;
  host.Step(10);
  // The fall is counted from the release alone: ten steps drop about 0.216. Any speed gathered
  // while kinematic would take the ball lower.
  EXPECT_NEAR(rb.transform().position().y, 8 - FallAfterSteps(10), 1e-3f);
  EXPECT_NEAR(rb.transform().position().x, 2, 1e-4f);
}

TEST_F(BodyFixture, LandsOnASolidColliderAndPassesThroughATrigger) {
  auto& floor = GameObject::Create("Floor");
  floor.AddComponent<BoxCollider>().size = {10, 1, 10};  // top at y = 0.5
  auto& cloud = GameObject::Create("Cloud");
  cloud.transform().set_position({0, 4, 0});
  auto& trigger = cloud.AddComponent<BoxCollider>();
  trigger.size = {10, 1, 10};
  trigger.isTrigger = true;
  auto& rb = Ball({0, 6, 0});
  // The ball needs about one second to reach the floor, passing the trigger slab at y 3.5 to 4.5.
  // The rest of the time lets it settle.
  host.StepSeconds(3);
  EXPECT_NEAR(rb.transform().position().y, 1.0f, 0.03f);  // resting on the floor, radius 0.5
  EXPECT_NEAR(rb.velocity.y, 0, 0.05f);
}

namespace {
// Counts the trigger callbacks its own object receives. One goes on the zone and one on the ball,
// since both sides must be told.
struct Passes : Behaviour {
  int enters = 0, stays = 0, exits = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider&) override { ++exits; }
};
}  // namespace

TEST_F(BodyFixture, AFallingBodyEntersAndLeavesATriggerOnTheWay) {
  auto& zone = GameObject::Create("Zone");
  zone.transform().set_position({0, 5, 0});
  auto& box = zone.AddComponent<BoxCollider>();
  box.size = {4, 1, 4};
  box.isTrigger = true;
  auto& zoneLog = zone.AddComponent<Passes>();
  auto& rb = Ball({0, 10, 0});
  auto& ballLog = rb.gameObject().AddComponent<Passes>();
  // In 100 steps the ball falls about 19.8 units, to well below the zone. It overlaps the zone
  // while its centre is between y = 6 and y = 4, several steps long, so stays are counted as well.
  host.StepSeconds(2);
  EXPECT_LT(rb.transform().position().y, 0.0f);
  for (const Passes* p : {&zoneLog, &ballLog}) {
    EXPECT_EQ(p->enters, 1);
    EXPECT_EQ(p->exits, 1);
    EXPECT_GT(p->stays, 0);
  }
}

TEST_F(BodyFixture, VelocityForcesDragAndGravitySwitch) {
  auto& rb = Ball({0, 0, 0});
  rb.useGravity = false;
  rb.velocity = {1, 0, 0};
  host.Step(50);
  EXPECT_NEAR(rb.transform().position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(rb.transform().position().y, 0.0f, 1e-5f);

  rb.mass = 2;
  // An impulse is divided by the mass: 4 / 2 = 2. Without gravity or drag, one second then moves
  // the body 2 units.
  rb.AddForce({0, 0, 4}, ForceMode::Impulse);  // 2 units per second more along z
  host.Step(50);
  EXPECT_NEAR(rb.velocity.z, 2.0f, 1e-3f);
  EXPECT_NEAR(rb.transform().position().z, 2.0f, 1e-3f);

  rb.velocity = {0, 0, 0};
  rb.AddForce({0, 100, 0});  // over one step of 0.02 s at 2 kg: 1 unit per second
  host.Step();
  EXPECT_NEAR(rb.velocity.y, 1.0f, 1e-3f);
  // This force is still waiting when the body turns kinematic, and it must survive the switch
  // there and back. The next step adds 1 * 0.02 / 2 = 0.01 to the speed of 1. The change of 1000
  // asked for in between must leave no trace.
  rb.AddForce({0, 1, 0}, ForceMode::Force);
  rb.isKinematic = true;  // kinematic bodies take no forces
  rb.AddForce({0, 1000, 0}, ForceMode::VelocityChange);
  rb.isKinematic = false;
  host.Step();
  EXPECT_NEAR(rb.velocity.y, 1.01f, 1e-3f);

  rb.drag = 5;
  float before = rb.velocity.y;
  // Drag takes 5 * 0.02 = 0.1 of the speed in one step, so 1.01 becomes about 0.909.
  host.Step();
  EXPECT_NEAR(rb.velocity.y, before * (1 - 5 * 0.02f), 1e-3f);
}

TEST_F(BodyFixture, MovedByHandItContinuesFromThere) {
  auto& rb = Ball({0, 10, 0});
  host.Step(10);
  // Read before the move, because the body must keep its speed through it: -1.962 becomes -2.158
  // after one more step, which puts the ball near y = 49.957.
  float speed = rb.velocity.y;
  rb.transform().set_position({5, 50, 0});
  host.Step();
  EXPECT_NEAR(rb.transform().position().x, 5, 1e-4f);
  EXPECT_NEAR(rb.transform().position().y, 50 + (speed - 9.81f * 0.02f) * 0.02f, 1e-3f);
}

TEST_F(BodyFixture, InactiveBodyStaysPutAndTheSameRunRepeatsExactly) {
  auto& rb = Ball({0, 10, 0});
  rb.gameObject().SetActive(false);
  host.Step(10);
  EXPECT_EQ(rb.transform().position(), Vector3(0, 10, 0));

  // Builds a whole scene in its own host and copies the positions out before that host, and the
  // balls with it, is destroyed.
  auto run = [] {
    TestHost h{Options()};
    auto& floor = GameObject::Create("Floor");
    floor.transform().set_eulerAngles({0, 0, 10});  // a slope
    floor.AddComponent<BoxCollider>().size = {20, 1, 20};
    std::vector<Vector3> out;
    std::vector<Rigidbody*> balls;
    for (int i = 0; i < 5; ++i) {
      auto& go = GameObject::Create("Ball");
      go.transform().set_position({static_cast<float>(i) * 0.7f, 2.0f + static_cast<float>(i), 0});
      go.AddComponent<SphereCollider>().radius = 0.3f;
      balls.push_back(&go.AddComponent<Rigidbody>());
    }
    h.StepSeconds(2);
    for (auto* b : balls) out.push_back(b->transform().position());
    return out;
  };
  // Compared without a tolerance: the two runs must agree exactly, contacts on the slope included.
  EXPECT_EQ(run(), run());
}
