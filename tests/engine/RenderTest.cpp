/*
 * Checks what the renderer's inputs compute and which of them reach a frame. Each test builds its
 * own TestHost, then gets the settings and game objects through static calls. The first tests
 * query fog, ambient colour, light falloff and dashed lines directly for single values. The last
 * one builds a small scene and passes it through GatherRenderFrame, which fills a RenderFrame with
 * the meshes, cameras, lights and lines fit to draw.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"

using namespace engine;

TEST(Render, LinearFogFactorRunsFromStartToEnd) {
  TestHost host;
  auto& rs = RenderSettings::Current();
  // Read before fog is switched on: with fog off the factor is 1 at this distance, meaning no fog
  // at all.
  EXPECT_FLOAT_EQ(rs.FogFactor(100), 1.0f) << "fog off";
  rs.fog = true;
  rs.fogStartDistance = 10;
  rs.fogEndDistance = 30;
  // The factor is the share of clear view left: at 20 it is (30 - 20) / (30 - 10) = 0.5. It is
  // held at 1 up to the start and at 0 past the end.
  const std::pair<float, float> cases[] = {{0, 1}, {10, 1}, {20, 0.5f}, {30, 0}, {1000, 0}};
  for (auto [d, f] : cases) EXPECT_FLOAT_EQ(rs.FogFactor(d), f) << d;
  rs.fogEndDistance = rs.fogStartDistance;  // a hard edge, not a division by zero
  EXPECT_FLOAT_EQ(rs.FogFactor(9), 1);
  EXPECT_FLOAT_EQ(rs.FogFactor(11), 0);
}

TEST(Render, AmbientFollowsTheMode) {
  TestHost host;
  auto& rs = RenderSettings::Current();
  rs.ambientMode = AmbientMode::Flat;
  rs.ambientLight = Color(0.2f, 0.3f, 0.4f);
  // Flat mode ignores the direction, so up and down give the same colour.
  EXPECT_EQ(rs.AmbientFor({0, 1, 0}), Color(0.2f, 0.3f, 0.4f));
  EXPECT_EQ(rs.AmbientFor({0, -1, 0}), Color(0.2f, 0.3f, 0.4f));

  rs.ambientMode = AmbientMode::Trilight;
  rs.ambientSkyColor = Color(1, 0, 0);
  rs.ambientEquatorColor = Color(0, 1, 0);
  rs.ambientGroundColor = Color(0, 0, 1);
  EXPECT_EQ(rs.AmbientFor({0, 1, 0}), Color(1, 0, 0));
  EXPECT_EQ(rs.AmbientFor({1, 0, 0}), Color(0, 1, 0));
  // A direction of length 2 must still give the pure ground colour, so the length may not push the
  // blend past its end.
  EXPECT_EQ(rs.AmbientFor({0, -2, 0}), Color(0, 0, 1));

  rs.ambientMode = AmbientMode::Skybox;
  rs.skyboxTopColor = Color(0, 0, 1);
  // The version number is how a change of environment shows, so it must grow when
  // UpdateEnvironment runs after a new sky colour is set.
  auto before = rs.environmentVersion();
  rs.UpdateEnvironment();
  EXPECT_GT(rs.environmentVersion(), before);
  Color up = rs.AmbientFor({0, 1, 0});
  EXPECT_GT(up.b, 0.5f);
  EXPECT_FLOAT_EQ(up.r, 0);
}

TEST(Render, LightsFadeToNothingAtTheirRangeAndOutsideTheSpotCone) {
  TestHost host;
  auto& go = GameObject::Create("Lamp");
  auto& light = go.AddComponent<Light>();
  // A new light is directional, so distance takes nothing away from it.
  EXPECT_FLOAT_EQ(light.AttenuationAt({100, 0, 0}), 1.0f) << "directional";
  light.type = LightType::Point;
  light.range = 4;
  EXPECT_FLOAT_EQ(light.AttenuationAt({0, 0, 0}), 1.0f);
  EXPECT_GT(light.AttenuationAt({1, 0, 0}), light.AttenuationAt({2, 0, 0}));
  EXPECT_FLOAT_EQ(light.AttenuationAt({4, 0, 0}), 0.0f);
  light.type = LightType::Spot;
  light.spotAngle = 40;
  EXPECT_GT(light.AttenuationAt({0, 0, 2}), 0.0f) << "along forward";
  // This point is about 2.06 away, well inside the range of 4, but about 76 degrees off forward.
  // The zero therefore comes from the cone and not from the range.
  EXPECT_FLOAT_EQ(light.AttenuationAt({2, 0, 0.5f}), 0.0f) << "outside the cone";
  light.intensity = 2;
  // Intensity scales the default white to 2 in each colour channel and leaves alpha at 1.
  EXPECT_EQ(light.finalColor(), Color(2, 2, 2, 1));
}

TEST(Render, DashedLineCutsThePatternAlongTheWholeLine) {
  TestHost host;
  auto& go = GameObject::Create("Aim");
  auto& line = go.AddComponent<LineRenderer>();
  line.SetPositions({{0, 0, 0}, {0, 0, 1}});
  EXPECT_EQ(line.DrawnSegments().size(), 1u);
  line.dashed = true;
  line.dashLength = 0.125f;
  line.gapLength = 0.125f;
  auto dashes = line.DrawnSegments();
  // One dash and one gap take 0.25, so a line of length 1 holds four dashes, the second from 0.25
  // to 0.375.
  ASSERT_EQ(dashes.size(), 4u);
  EXPECT_NEAR(dashes[1].from.z, 0.25f, 1e-6f);
  EXPECT_NEAR(dashes[1].to.z, 0.375f, 1e-6f);
  // Across a corner the pattern runs on.
  line.SetPositions({{0, 0, 0}, {0, 0, 0.2f}, {0.3f, 0, 0.2f}});
  dashes = line.DrawnSegments();
  float on = 0;
  for (auto& d : dashes) on += glm::length(d.to - d.from);
  // The corner lies at 0.2, inside the first gap, so the second dash starts 0.05 past it. A
  // pattern restarted at the corner would draw 0.125 + 0.125 + 0.05 = 0.3 instead.
  EXPECT_NEAR(on, 0.125f + 0.125f, 1e-5f);  // dashes at 0..0.125 and 0.25..0.375 of 0.5
  line.set_positionCount(0);
  EXPECT_TRUE(line.DrawnSegments().empty());
  // Local points follow the object.
  line.useWorldSpace = false;
  line.SetPositions({{0, 0, 0}, {1, 0, 0}});
  // Moved after the points were set: world positions are worked out from the transform when asked
  // for, so local (1, 0, 0) becomes (1, 5, 0).
  go.transform().set_position({0, 5, 0});
  EXPECT_EQ(line.WorldPositions()[1], Vector3(1, 5, 0));
  EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 0.05f);
}

TEST(Render, FrameGathersActiveEnabledThingsInHierarchyOrder) {
  TestHost host;
  auto mesh = MeshBuilder::Box();
  auto& room = GameObject::Create("Room");
  room.AddComponent<MeshRenderer>(mesh, Material::Create("Floor"));
  auto& chair = GameObject::Create("Chair", &room.transform());
  chair.AddComponent<MeshRenderer>(mesh, Material::CreateTransparent("Glass", Color(1, 1, 1, 0.5f)));
  auto& hidden = GameObject::Create("Hidden", &room.transform());
  hidden.AddComponent<MeshRenderer>(mesh);
  hidden.SetActive(false);
  auto& off = GameObject::Create("Off");
  off.AddComponent<MeshRenderer>(mesh).set_enabled(false);
  GameObject::Create("NoMesh").AddComponent<MeshRenderer>();
  // Made before CamA but with the higher depth, so the gathered order shows sorting by depth and
  // not by creation.
  auto& camB = GameObject::Create("CamB").AddComponent<Camera>();
  camB.depth = 5;
  auto& camA = GameObject::Create("CamA").AddComponent<Camera>();
  camA.depth = -1;
  GameObject::Create("Sun").AddComponent<Light>();
  GameObject::Create("Lamp").AddComponent<Light>().set_enabled(false);
  auto& line = GameObject::Create("Line").AddComponent<LineRenderer>();
  line.set_positionCount(2);
  // One position makes no segment, so this renderer must stay out of the frame's lines.
  GameObject::Create("Dot").AddComponent<LineRenderer>().set_positionCount(1);
  room.transform().set_position({0, 1, 0});
  chair.transform().set_localPosition({2, 0, 0});

  RenderFrame frame;
  GatherRenderFrame(host.engine(), frame);
  // Only Room and Chair are left: Hidden is inactive, Off has its renderer disabled and NoMesh has
  // nothing to draw.
  ASSERT_EQ(frame.meshes.size(), 2u);
  EXPECT_EQ(frame.meshes[0].renderer->gameObject().name(), "Room");
  EXPECT_EQ(frame.meshes[1].renderer->gameObject().name(), "Chair");
  EXPECT_TRUE(frame.meshes[1].transparent);
  // Column 3 of the matrix is the translation: the room's (0, 1, 0) plus the chair's local (2, 0,
  // 0).
  EXPECT_EQ(Vector3(frame.meshes[1].localToWorld[3]), Vector3(2, 1, 0));
  ASSERT_EQ(frame.cameras.size(), 2u);
  EXPECT_EQ(frame.cameras[0], &camA);
  EXPECT_EQ(frame.lights.size(), 1u);
  EXPECT_EQ(frame.lines.size(), 1u);
  EXPECT_EQ(frame.settings, &RenderSettings::Current());

  // Gathering again reuses the frame.
  room.SetActive(false);
  // The frame still holds the last gather's meshes, so it must be emptied first. Switching off
  // Room takes its child Chair with it.
  GatherRenderFrame(host.engine(), frame);
  EXPECT_TRUE(frame.meshes.empty());
}
