// Which shapes touch: every pairing of sphere, box, capsule and mesh, just
// apart and just together, as trigger pairs and through OverlapSphere.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/TestHost.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// A flat square of two triangles in the x-z plane, 2 units wide.
MeshPtr Floor() {
  auto m = std::make_shared<Mesh>();
  // The two triangles share the diagonal from (-1, 0, -1) to (1, 0, 1).
  m->vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

using Maker = std::function<Collider&(GameObject&)>;

// A maker only holds the sizes; the collider is added when it is called with an object. That lets
// the case table be built before any host exists. The written return type matters: without it the
// lambda would deduce a value, not a reference.
Maker Sphere(float r) {
  return [r](GameObject& go) -> Collider& {
    auto& c = go.AddComponent<SphereCollider>();
    c.radius = r;
    return c;
  };
}
Maker Box(Vector3 size) {
  return [size](GameObject& go) -> Collider& {
    auto& c = go.AddComponent<BoxCollider>();
    c.size = size;
    return c;
  };
}
// The height includes both round ends: with height 2 the tips lie 1 from the centre, whatever the
// radius. Axis 0, 1 or 2 means x, y or z.
Maker Capsule(float r, float h, int axis) {
  return [=](GameObject& go) -> Collider& {
    auto& c = go.AddComponent<CapsuleCollider>();
    c.radius = r;
    c.height = h;
    c.direction = axis;
    return c;
  };
}
Maker FloorMesh() {
  return [](GameObject& go) -> Collider& {
    auto& c = go.AddComponent<MeshCollider>();
    c.sharedMesh = Floor();
    return c;
  };
}

}  // namespace

TEST(PhysicsOverlap, ShapePairsTouchWhereTheirSurfacesMeet) {
  struct Case {
    const char* name;
    Maker a;  // a trigger at the origin
    Maker b;  // at `at`
    Vector3 at;
    bool overlap;
  };
  // Most offsets sit just to either side of contact. Two spheres of 0.5 meet at 1.0, so 1.02 is
  // apart and 0.98 touches. A lying capsule at x = 1.45 has its tip at 0.45, inside the box face
  // at 0.5; at 1.8 the tip is at 0.8. The floor moved to x = -1.6 ends at x = -0.6, beyond the
  // sphere's reach of 0.5.
  const Case cases[] = {
      {"sphere-sphere apart", Sphere(0.5f), Sphere(0.5f), {1.02f, 0, 0}, false},
      {"sphere-sphere touching", Sphere(0.5f), Sphere(0.5f), {0.98f, 0, 0}, true},
      {"sphere-box face", Sphere(0.5f), Box({1, 1, 1}), {0.98f, 0, 0}, true},
      {"sphere-box beside corner", Sphere(0.5f), Box({1, 1, 1}), {0.9f, 0.9f, 0}, false},  // corner 0.566 away
      {"sphere-capsule side", Sphere(0.5f), Capsule(0.25f, 2, 1), {0.73f, 0.5f, 0}, true},
      {"sphere-capsule past tip", Sphere(0.5f), Capsule(0.25f, 2, 1), {0, 1.52f, 0}, false},
      {"box-box apart", Box({1, 1, 1}), Box({1, 1, 1}), {1.05f, 0, 0}, false},
      {"box-box overlapping", Box({1, 1, 1}), Box({1, 1, 1}), {0.95f, 0.3f, 0}, true},
      {"box-box inside", Box({4, 4, 4}), Box({1, 1, 1}), {0.2f, 0, 0}, true},
      {"box-capsule apart", Box({1, 1, 1}), Capsule(0.25f, 2, 0), {1.8f, 0, 0}, false},
      {"box-capsule tip in", Box({1, 1, 1}), Capsule(0.25f, 2, 0), {1.45f, 0, 0}, true},
      {"capsule-capsule crossed", Capsule(0.25f, 2, 0), Capsule(0.25f, 2, 2), {0, 0.45f, 0}, true},
      {"capsule-capsule crossed apart", Capsule(0.25f, 2, 0), Capsule(0.25f, 2, 2), {0, 0.55f, 0}, false},
      {"sphere above floor", Sphere(0.5f), FloorMesh(), {0, -0.55f, 0}, false},
      {"sphere on floor", Sphere(0.5f), FloorMesh(), {0, -0.45f, 0}, true},
      {"sphere past floor edge", Sphere(0.5f), FloorMesh(), {-1.6f, -0.2f, 0}, false},
      {"box through floor", Box({1, 1, 1}), FloorMesh(), {0, 0.3f, 0}, true},
      {"capsule lying on floor", Capsule(0.25f, 2, 0), FloorMesh(), {0, -0.2f, 0}, true},
      {"box below floor", Box({1, 1, 1}), FloorMesh(), {0, 0.6f, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new host for each case keeps the pair count to this one pair.
    TestHost host;
    auto& a = GameObject::Create("A");
    // One trigger is enough to make the pair an overlap; b stays solid.
    c.a(a).isTrigger = true;
    auto& b = GameObject::Create("B");
    b.transform().set_position(c.at);
    c.b(b);
    // The world is stepped directly, as pairs are counted in a step and not when the colliders are
    // added.
    host.engine().physics().Step(0.02f);
    EXPECT_EQ(host.engine().physics().overlappingPairCount(), c.overlap ? 1u : 0u);
  }
}

TEST(PhysicsOverlap, OverlapSphereFindsWhatItTouchesInCreationOrder) {
  TestHost host;
  // The order of these calls is the order expected in the results, so moving one changes the test.
  auto put = [](const char* name, Vector3 at, const Maker& make) -> Collider& {
    auto& go = GameObject::Create(name);
    go.transform().set_position(at);
    return make(go);
  };
  // Its nearest point is 2.5 from the origin, outside the query of radius 1, although it is
  // created first. The box begins at x = 0.7 and the floor lies 0.9 below, so both are within
  // reach.
  auto& far = put("Far", {3, 0, 0}, Sphere(0.5f));
  auto& box = put("Box", {1.2f, 0, 0}, Box({1, 1, 1}));
  auto& floor = put("Floor", {0, -0.9f, 0}, FloorMesh());
  auto& trigger = put("Trigger", {0, 0, 0}, Sphere(0.2f));
  trigger.isTrigger = true;
  put("Hidden", {0, 0, 0}, Sphere(0.2f)).gameObject().SetActive(false);
  put("Masked", {0, 0, 0}, Sphere(0.2f)).gameObject().set_layer(5);

  // The mask clears bit 5 alone, which drops "Masked"; "Hidden" is left out because it is
  // inactive.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, ~(1 << 5)), (std::vector<Collider*>{&box, &floor, &trigger}));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, ~(1 << 5), QueryTriggerInteraction::Ignore),
            (std::vector<Collider*>{&box, &floor}));
  // A small query wholly inside a collider still finds it: shapes count as solid, not as surfaces.
  EXPECT_EQ(Physics::OverlapSphere({3, 0, 0}, 0.1f), (std::vector<Collider*>{&far}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 5, 0}, 1).empty());
}
