// Ray casts: the nearest collider with its point and normal, the canal wall
// hit from inside, distance limits, triggers, layers and scaled colliders.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/TestHost.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

constexpr float kEps = 1e-3f;

void ExpectNearHit(const Vector3& actual, const Vector3& expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

template <class C>
C& Put(const char* name, Vector3 at) {
  auto& go = GameObject::Create(name);
  go.transform().set_position(at);
  return go.AddComponent<C>();
}

// An open tube along z: `rings` rings of `sides` vertices, radius 1, length
// 10 from z = 0. Triangles face inward, as an ear canal seen from inside.
MeshPtr Tube(int sides, int rings) {
  auto m = std::make_shared<Mesh>();
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < sides; ++s) {
      float a = 2 * math::kPi * static_cast<float>(s) / static_cast<float>(sides);
      m->vertices.push_back({std::cos(a), std::sin(a), 10.0f * static_cast<float>(r) / static_cast<float>(rings - 1)});
    }
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < sides; ++s) {
      uint32_t a = static_cast<uint32_t>(r * sides + s);
      uint32_t b = static_cast<uint32_t>(r * sides + (s + 1) % sides);
      uint32_t c = a + static_cast<uint32_t>(sides);
      uint32_t d = b + static_cast<uint32_t>(sides);
      m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
    }
  return m;
}

}  // namespace

TEST(Raycast, HitsTheNearestColliderAtItsSurface) {
  TestHost host;
  auto& sphere = Put<SphereCollider>("Sphere", {0, 0, 5});
  auto& box = Put<BoxCollider>("Box", {0, 0, 10});
  box.transform().set_localScale({1, 4, 1});                    // 4 units tall
  auto& capsule = Put<CapsuleCollider>("Capsule", {0, 0, -5});  // behind the origin, upright, 2 tall

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &sphere);
  ExpectNearHit(hit.point, {0, 0, 4.5f});
  ExpectNearHit(hit.normal, {0, 0, -1});
  EXPECT_NEAR(hit.distance, 4.5f, kEps);
  EXPECT_EQ(hit.transform(), &sphere.transform());

  // Off the sphere's axis the normal leans out.
  ASSERT_TRUE(Physics::Raycast({0.3f, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &sphere);
  ExpectNearHit(hit.normal, glm::normalize(Vector3(0.3f, 0, -0.4f)));
  // Over the sphere's top, the tall box.
  ASSERT_TRUE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &box);
  ExpectNearHit(hit.point, {0, 1.5f, 9.5f});
  ExpectNearHit(hit.normal, {0, 0, -1});

  // Backwards, the capsule's side; from above, its round tip.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
  EXPECT_EQ(hit.collider, &capsule);
  ExpectNearHit(hit.point, {0, 0, -4.5f});
  ASSERT_TRUE(Physics::Raycast({0.2f, 10, -5}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, &capsule);
  ExpectNearHit(hit.point, {0.2f, 0.5f + std::sqrt(0.25f - 0.04f), -5});
  ExpectNearHit(hit.normal, glm::normalize(Vector3(0.2f, std::sqrt(0.25f - 0.04f), 0)));
}

TEST(Raycast, TurnedAndScaledShapesAreHitWhereTheyAre) {
  TestHost host;
  // A box 4 long along its own x, turned 90 degrees about y: long along world z.
  auto& box = Put<BoxCollider>("Box", {0, 0, 0});
  box.transform().set_localScale({4, 1, 1});
  box.transform().set_eulerAngles({0, 90, 0});
  // A sphere of radius 0.5 scaled by 2 (the largest component counts).
  auto& sphere = Put<SphereCollider>("Sphere", {10, 0, 0});
  sphere.transform().set_localScale({0.5f, 2, 1});
  // A capsule lying along x, its centre offset.
  auto& capsule = Put<CapsuleCollider>("Capsule", {0, 10, 0});
  capsule.direction = 0;
  capsule.center = {1, 0, 0};

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &box);
  ExpectNearHit(hit.point, {0, 0, -2});
  ExpectNearHit(hit.normal, {0, 0, -1});
  ASSERT_TRUE(Physics::Raycast({-10, 0.2f, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, &box);
  ExpectNearHit(hit.point, {-0.5f, 0.2f, 0});

  ASSERT_TRUE(Physics::Raycast({10, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, &sphere);
  ExpectNearHit(hit.point, {10, 1, 0});

  // Its far cap ends 2 units out along x, one past the shifted centre.
  ASSERT_TRUE(Physics::Raycast({1.9f, 15, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, &capsule);
  EXPECT_NEAR(hit.point.y, 10 + std::sqrt(0.25f - 0.16f), kEps);
  EXPECT_FALSE(Physics::Raycast({2.1f, 15, 0}, {0, -1, 0}, hit));
}

TEST(Raycast, LimitsStartInsideTriggersLayersAndActivity) {
  TestHost host;
  auto& near = Put<SphereCollider>("Near", {0, 0, 5});
  auto& far = Put<SphereCollider>("Far", {0, 0, 10});
  RaycastHit hit;

  // Distance limits.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f, hit));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.6f, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
  // A ray from inside a collider does not see that collider.
  ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &far);
  // A zero direction hits nothing.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));

  // Triggers are hit unless the query or the global setting says otherwise.
  near.isTrigger = true;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &near);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, kDefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, &far);
  Physics::set_queriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &far);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, kDefaultRaycastLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider, &near);
  Physics::set_queriesHitTriggers(true);

  // The default mask leaves out "Ignore Raycast"; a mask picks layers.
  near.gameObject().set_layer(kIgnoreRaycastLayer);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &far);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, kAllLayers));
  EXPECT_EQ(hit.collider, &near);
  far.gameObject().set_layer(8);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1 << 0));

  // Switched off or inactive colliders are not there; a moved one is hit
  // where it is now, before any physics step.
  far.gameObject().set_layer(0);
  near.gameObject().SetActive(false);
  far.set_enabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  far.set_enabled(true);
  far.transform().set_position({0, 0, 20});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 19.5f, kEps);
}

TEST(Raycast, RaycastAllListsEveryHitNearestFirst) {
  TestHost host;
  auto& c = Put<SphereCollider>("C", {0, 0, 9});
  auto& a = Put<BoxCollider>("A", {0, 0, 3});
  auto& b = Put<SphereCollider>("B", {0, 0, 6});
  b.isTrigger = true;
  auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, &a);
  EXPECT_EQ(hits[1].collider, &b);
  EXPECT_EQ(hits[2].collider, &c);
  EXPECT_NEAR(hits[2].distance, 8.5f, kEps);
  EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 7.0f, kAllLayers, QueryTriggerInteraction::Ignore).size(),
            1u);
}

TEST(Raycast, CanalWallIsHitFromInside) {
  TestHost host;
  constexpr int kSides = 48;
  auto& wall = Put<MeshCollider>("Canal", {0, 0, 0});
  wall.sharedMesh = Tube(kSides, 20);
  const float inner = std::cos(math::kPi / kSides);  // the polygon's distance to its flat sides

  // From the canal's centre line outward, as the spider's guide does.
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    float a = 2 * math::kPi * (static_cast<float>(i) + 0.37f) / 16.0f;
    Vector3 dir{std::cos(a), std::sin(a), 0.1f};
    Vector3 origin{0, 0, 2.0f + 0.4f * static_cast<float>(i)};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, dir, hit, 10.0f));
    EXPECT_EQ(hit.collider, &wall);
    float radial = glm::length(Vector2(hit.point.x, hit.point.y));
    EXPECT_GE(radial, inner - kEps);
    EXPECT_LE(radial, 1.0f + kEps);
    // The normal faces back into the canal.
    EXPECT_LT(glm::dot(hit.normal, dir), 0.0f);
    EXPECT_LT(glm::dot(hit.normal, Vector3(hit.point.x, hit.point.y, 0)), 0.0f);
    EXPECT_NEAR(glm::length(hit.normal), 1.0f, kEps);
  }
  RaycastHit hit;
  // Along the open canal nothing is in the way; too short a ray stops short.
  EXPECT_FALSE(Physics::Raycast({0, 0, 1}, {0, 0, 1}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 5}, {1, 0, 0}, hit, 0.9f));
  // From outside, the outer side of the wall is hit too: at the middle of
  // a facet, whose normal points straight out.
  Vector3 facet{std::cos(math::kPi / kSides), std::sin(math::kPi / kSides), 0};
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 5) + facet * 5.0f, -facet, hit));
  ExpectNearHit(hit.point, Vector3(0, 0, 5) + facet * inner);
  ExpectNearHit(hit.normal, facet);

  // Scaled twice as wide and turned, the wall is where the transform puts it.
  wall.transform().set_localScale({2, 2, 1});
  wall.transform().set_eulerAngles({-90, 0, 0});  // the canal now runs along y
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {1, 0, 0}, hit));
  EXPECT_GE(hit.point.x, 2 * inner - kEps);
  EXPECT_LE(hit.point.x, 2 + kEps);
  EXPECT_NEAR(hit.normal.y, 0.0f, kEps);
  EXPECT_LT(hit.normal.x, -0.99f);

  // A new mesh, or new data in the same mesh, is picked up.
  wall.transform().set_localScale(Vector3(1));
  wall.transform().set_eulerAngles({0, 0, 0});
  auto wide = std::const_pointer_cast<Mesh>(Tube(kSides, 20));
  for (Vector3& v : wide->vertices) v.x *= 3, v.y *= 3;
  wall.sharedMesh = wide;
  ASSERT_TRUE(Physics::Raycast({0, 0, 5}, facet, hit));
  EXPECT_NEAR(hit.distance, 3 * inner, kEps);
  for (Vector3& v : wide->vertices) v.x *= 2, v.y *= 2;
  ++wide->version;
  ASSERT_TRUE(Physics::Raycast({0, 0, 5}, facet, hit));
  EXPECT_NEAR(hit.distance, 6 * inner, kEps);
  wall.sharedMesh = nullptr;
  EXPECT_FALSE(Physics::Raycast({0, 0, 5}, facet, hit));
}

// A collider follows changes anywhere up its chain (a grandparent's move,
// turn or scale, a new parent, an ancestor switched off) and its own size
// fields, before the next query or step, whether or not its own transform
// was touched.
TEST(Raycast, CollidersFollowTheirAncestorsAndTheirOwnFields) {
  TestHost host;
  auto& grand = GameObject::Create("Grand");
  auto& parent = GameObject::Create("Parent", &grand.transform());
  auto& ball = parent.AddComponent<SphereCollider>();  // radius 0.5
  auto& other = GameObject::Create("Other");
  other.transform().set_position({0, 0, 30});
  RaycastHit hit;
  const Ray down{{0, 0, -10}, {0, 0, 1}};
  auto distance = [&]() -> float { return Physics::Raycast(down, hit, 100.0f) ? hit.distance : -1.0f; };

  EXPECT_NEAR(distance(), 9.5f, kEps);
  grand.transform().set_position({0, 0, 5});
  EXPECT_NEAR(distance(), 14.5f, kEps) << "the grandparent moved";
  grand.transform().set_localScale(Vector3(4));
  EXPECT_NEAR(distance(), 13.0f, kEps) << "the grandparent grew";
  grand.transform().set_position({3, 0, 5});
  EXPECT_LT(distance(), 0) << "moved off the ray";
  parent.transform().SetParent(&other.transform(), false);
  EXPECT_NEAR(distance(), 39.5f, kEps) << "under a new parent";
  host.Step();
  EXPECT_NEAR(distance(), 39.5f, kEps) << "and still there after a step";
  ball.radius = 2;
  EXPECT_NEAR(distance(), 38.0f, kEps) << "its own size field, with no transform touched";
  ball.center = {0, 0, -1};
  EXPECT_NEAR(distance(), 37.0f, kEps);
  other.SetActive(false);
  EXPECT_LT(distance(), 0) << "an inactive ancestor takes it out";
  other.SetActive(true);
  host.Step();
  EXPECT_NEAR(distance(), 37.0f, kEps);
}
