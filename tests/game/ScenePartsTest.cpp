// The builders' one way to make a child and a child that draws a mesh: it
// hangs under the parent asked for, draws the mesh in the material asked for
// (by pointer or by registered name), and sits at the local pose and on the
// layer asked for, also under a parent that is itself moved, turned and scaled.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/TestHost.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/scene/SceneContext.h"
#include "game/scene/SceneParts.h"

namespace gametest {
namespace {

using engine::GameObject;
using engine::Vector3;
namespace SceneParts = Velmora::SceneParts;

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class ScenePartsTest : public ::testing::Test {
 protected:
  ScenePartsTest() {
    // A parent away from the origin, turned and scaled, so that a pose set
    // in world space instead of the parent's space shows.
    parent = &GameObject::Create("Parent");
    parent->transform().set_position({3, -2, 5});
    parent->transform().set_eulerAngles({0, 90, 0});
    parent->transform().set_localScale(Vector3(2));
    red = engine::Materials::Register("ScenePartsRed", engine::Color{1, 0, 0, 1});
  }

  engine::TestHost host;
  GameObject* parent = nullptr;
  engine::MaterialPtr red;
};

TEST_F(ScenePartsTest, MeshChildIsUnderItsParentWithItsMeshMaterialPoseAndLayer) {
  struct Case {
    const char* what;
    bool byName;
    SceneParts::Pose pose;
  };
  const Case cases[] = {
      {"by pointer, default layer", false, {{0.5f, 1, -1}, {10, 20, 30}, {1, 2, 3}, Velmora::Layers::Default}},
      {"by name, out of the rays", true, {{-2, 0, 4}, {0, -45, 0}, {0.5f, 0.5f, 0.5f}, Velmora::Layers::IgnoreRaycast}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::MeshPtr mesh = engine::MeshBuilder::Box({1, 2, 3});
    GameObject& go = c.byName ? SceneParts::MeshChild("Part", parent->transform(), mesh, "ScenePartsRed", c.pose)
                              : SceneParts::MeshChild("Part", parent->transform(), mesh, red, c.pose);
    EXPECT_EQ(go.name(), "Part");
    EXPECT_EQ(go.transform().parent(), &parent->transform());
    EXPECT_EQ(go.layer(), c.pose.layer);
    ExpectNear(go.transform().localPosition(), c.pose.position, "local position");
    ExpectNear(go.transform().localScale(), c.pose.scale, "local scale");
    const engine::Quaternion expected = engine::math::Euler(c.pose.euler);
    const engine::Quaternion actual = go.transform().localRotation();
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-4f) << "local rotation";
    auto* renderer = go.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, mesh);
    EXPECT_EQ(renderer->sharedMaterial(), red);
  }
}

TEST_F(ScenePartsTest, ChildIsAnEmptyObjectAtTheParentsOriginByDefault) {
  GameObject& go = SceneParts::Child("Group", parent->transform());
  EXPECT_EQ(go.transform().parent(), &parent->transform());
  EXPECT_EQ(go.layer(), Velmora::Layers::Default);
  EXPECT_EQ(go.GetComponent<engine::MeshRenderer>(), nullptr);
  ExpectNear(go.transform().position(), parent->transform().position(), "world position");
  ExpectNear(go.transform().lossyScale(), Vector3(2), "world scale");
}

TEST_F(ScenePartsTest, AnUnknownMaterialNameDrawsInTheMissingMaterialNotNothing) {
  GameObject& go = SceneParts::MeshChild("Part", parent->transform(), engine::MeshBuilder::Box(), "NoSuchMaterial");
  auto* renderer = go.GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->sharedMaterial(), nullptr);
  EXPECT_EQ(renderer->sharedMaterial()->name, "Missing");
}

}  // namespace
}  // namespace gametest
