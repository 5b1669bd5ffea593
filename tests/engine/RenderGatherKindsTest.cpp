#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// Types the renderer has never heard of: a renderer's subclass still draws,
// a game behaviour beside it draws nothing.
class OutlinedMeshRenderer : public MeshRenderer {
 public:
  using MeshRenderer::MeshRenderer;
};
class SpinnerLogic : public Behaviour {};

}  // namespace

// The gather tells renderers, cameras, lights and animators apart by type;
// the answer for each type is remembered, so the same types gathered again
// (and types first met later) must still land in the right lists.
TEST(RenderGatherKinds, SubclassesAndOtherBehavioursAcrossRepeatedGathers) {
  TestHost host;
  auto mesh = MeshBuilder::Box();
  auto& plain = GameObject::Create("Plain");
  plain.AddComponent<SpinnerLogic>();
  plain.AddComponent<MeshRenderer>(mesh);
  RenderFrame frame;
  GatherRenderFrame(host.engine(), frame);
  ASSERT_EQ(frame.meshes.size(), 1u);

  auto& outlined = GameObject::Create("Outlined");
  outlined.AddComponent<OutlinedMeshRenderer>(mesh);
  outlined.AddComponent<SpinnerLogic>();
  GameObject::Create("Cam").AddComponent<Camera>();
  GameObject::Create("Sun").AddComponent<Light>();
  for (int pass = 0; pass < 2; ++pass) {
    GatherRenderFrame(host.engine(), frame);
    ASSERT_EQ(frame.meshes.size(), 2u) << "pass " << pass;
    EXPECT_EQ(frame.meshes[1].renderer->gameObject().name(), "Outlined");
    EXPECT_EQ(frame.cameras.size(), 1u);
    EXPECT_EQ(frame.lights.size(), 1u);
    EXPECT_TRUE(frame.lines.empty());
    EXPECT_TRUE(frame.particles.empty());
  }
}

// An animator's pose moves what its object and the objects below draw,
// whether it comes before or after the renderer on the object; a disabled
// one moves nothing.
TEST(RenderGatherKinds, AnimatorPoseAppliesWhateverTheComponentOrder) {
  TestHost host;
  auto mesh = MeshBuilder::Box();
  auto& after = GameObject::Create("AnimatorAfter");
  after.AddComponent<MeshRenderer>(mesh);
  auto& childOfAfter = GameObject::Create("Child", &after.transform());
  childOfAfter.AddComponent<MeshRenderer>(mesh);
  childOfAfter.transform().set_localPosition({1, 0, 0});
  Animator& late = after.AddComponent<Animator>();
  auto& before = GameObject::Create("AnimatorBefore");
  Animator& early = before.AddComponent<Animator>();
  before.AddComponent<MeshRenderer>(mesh);
  auto& off = GameObject::Create("AnimatorOff");
  Animator& disabled = off.AddComponent<Animator>();
  off.AddComponent<MeshRenderer>(mesh);
  for (Animator* a : {&late, &early, &disabled}) {
    a->AddState("Hop", ProceduralMotion::Bounce);
    a->Play("Hop", 0.25f);
  }
  disabled.set_enabled(false);
  const Matrix4x4 hop = late.pose().matrix();
  ASSERT_NE(Vector3(hop[3]), Vector3(0)) << "the test needs a pose that moves";

  RenderFrame frame;
  GatherRenderFrame(host.engine(), frame);
  ASSERT_EQ(frame.meshes.size(), 4u);
  EXPECT_EQ(frame.meshes[0].localToWorld, hop);
  EXPECT_EQ(frame.meshes[1].localToWorld, hop * math::TRS({1, 0, 0}, Quaternion(1, 0, 0, 0), Vector3(1)));
  EXPECT_EQ(frame.meshes[2].localToWorld, early.pose().matrix());
  EXPECT_EQ(frame.meshes[3].localToWorld, Matrix4x4(1.0f));
}
