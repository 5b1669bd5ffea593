/*
 * Checks that an Animator steps through named states, switches them on parameters and changes only
 * the drawn pose. The tests with scene objects make a TestHost first and then drive time in two
 * ways: Advance moves one animator by an exact number of seconds, while host.Step runs a whole
 * frame, in which set parameters are acted on. The third test follows the pose into the gathered
 * render frame, and the last samples EvaluateMotion directly, without a host.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// Adds three states whose order matters, since the first one added becomes the default. AddState
// hands back the state itself, which is how the one-shot gets its follow-up state "idle".
Animator& PatientBody(GameObject& go) {
  auto& anim = go.AddComponent<Animator>();
  anim.AddState("idle", ProceduralMotion::Idle, 2.0f);
  anim.AddState("mimi_komari", ProceduralMotion::Painful, 1.0f);
  anim.AddState("thumbs_up", ProceduralMotion::ThumbsUp, 1.0f, /*loop=*/false).next = "idle";
  return anim;
}

}  // namespace

TEST(Animator, PlaysNamedStatesAndAdvancesNormalizedTimeBySpeed) {
  TestHost host;
  auto& go = GameObject::Create("Body");
  auto& anim = PatientBody(go);
  host.Step();
  EXPECT_EQ(anim.currentStateName(), "idle") << "the first state is the default";
  anim.Play("mimi_komari");
  EXPECT_TRUE(anim.IsInState("mimi_komari"));
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 0);
  anim.Advance(0.5f);
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.5f);
  anim.speed = 2;
  // Half a second at speed 2 is one whole cycle of this one-second state, so 0.5 becomes 1.5 and
  // is not wrapped back to 0.5.
  anim.Advance(0.5f);
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 1.5f) << "looping states keep counting cycles";

  // The log is emptied so that the count below covers only the failed Play, which must leave the
  // current state alone.
  host.log().Clear();
  anim.Play("dance");
  EXPECT_EQ(anim.currentStateName(), "mimi_komari");
  EXPECT_EQ(host.log().CountContaining("state \"dance\" could not be found"), 1);
}

TEST(Animator, OneShotStateHoldsOrMovesOnAndTriggersSwitchStates) {
  TestHost host;
  auto& go = GameObject::Create("Body");
  auto& anim = PatientBody(go);
  anim.AddState("wave", ProceduralMotion::Nod, 1.0f, false);
  anim.Play("wave");
  // Three seconds is well past the one-second state. With no next state the pose must equal the
  // motion at exactly 1.0.
  anim.Advance(3);
  EXPECT_EQ(anim.currentStateName(), "wave");
  EXPECT_EQ(anim.pose().rotation, EvaluateMotion(ProceduralMotion::Nod, 1.0f).rotation) << "holds its last pose";

  anim.Play("thumbs_up");
  // The state ends after 1 s, leaving 0.25 s for "idle", which lasts 2 s: 0.25 / 2 = 0.125.
  anim.Advance(1.25f);
  EXPECT_EQ(anim.currentStateName(), "idle");
  EXPECT_NEAR(anim.normalizedTime(), 0.125f, 1e-5f) << "the overshoot carries into the next state";

  anim.AddTransition("Clear", "thumbs_up");
  anim.AddTransition("Hurt", "mimi_komari");
  anim.SetTrigger("Clear");
  EXPECT_TRUE(anim.IsTriggerSet("Clear"));
  // SetTrigger only records the trigger; the switch happens in the frame's own update, which also
  // clears it.
  host.Step();
  EXPECT_EQ(anim.currentStateName(), "thumbs_up");
  EXPECT_FALSE(anim.IsTriggerSet("Clear")) << "a trigger is used once";
  anim.SetBool("Hurt", true);
  host.Step();
  EXPECT_EQ(anim.currentStateName(), "mimi_komari");
  // The bool is still true here. If it fired again on the next step, the time would fall back to
  // near zero.
  anim.Advance(0.3f);
  host.Step();
  EXPECT_GT(anim.normalizedTime(), 0.3f) << "a held bool does not restart its state";
}

TEST(Animator, MotionMovesTheDrawnPoseOnly) {
  TestHost host;
  auto& body = GameObject::Create("Body");
  body.transform().set_position({1, 2, 3});
  auto& anim = body.AddComponent<Animator>();
  anim.AddState("walk", ProceduralMotion::Walk, 1.0f);
  auto& part = GameObject::Create("Leg", &body.transform());
  part.AddComponent<MeshRenderer>(MeshBuilder::Box(), Material::Create("Skin"));
  host.Step();
  anim.Play("walk", 0.125f);  // a quarter of the bob
  RenderFrame frame;
  GatherRenderFrame(host.engine(), frame);
  ASSERT_EQ(frame.meshes.size(), 1u);
  Matrix4x4 expected = part.transform().localToWorldMatrix();
  // Column 3 of the matrix holds the translation, so this is where the leg is drawn. The leg has
  // no animator of its own: the lift comes from its parent's pose.
  Vector3 drawn(frame.meshes[0].localToWorld[3]);
  EXPECT_GT(drawn.y, Vector3(expected[3]).y) << "the drawn leg bobs up";
  EXPECT_EQ(part.transform().position(), Vector3(1, 2, 3)) << "the transform stays put";
  anim.set_enabled(false);
  GatherRenderFrame(host.engine(), frame);
  EXPECT_EQ(frame.meshes[0].localToWorld, expected);
}

TEST(Animator, EveryMotionStartsAtRestOrNearItAndStaysSmall) {
  const ProceduralMotion all[] = {ProceduralMotion::None,  ProceduralMotion::Idle,     ProceduralMotion::Wriggle,
                                  ProceduralMotion::Walk,  ProceduralMotion::ThumbsUp, ProceduralMotion::Nod,
                                  ProceduralMotion::Shake, ProceduralMotion::Bounce,   ProceduralMotion::Spin,
                                  ProceduralMotion::Pulse, ProceduralMotion::Smile,    ProceduralMotion::Painful};
  for (ProceduralMotion m : all) {
    SCOPED_TRACE(static_cast<int>(m));
    // Covers two full cycles in steps of 0.05, so the limits hold past the first cycle too.
    for (float t = 0; t < 2; t += 0.05f) {
      AnimatorPose p = EvaluateMotion(m, t);
      EXPECT_LT(glm::length(p.position), 0.2f);
      EXPECT_NEAR(glm::length(p.rotation), 1.0f, 1e-4f);
      EXPECT_GT(p.scale.y, 0.8f);
      EXPECT_LT(p.scale.y, 1.2f);
    }
    AnimatorPose start = EvaluateMotion(m, 0);
    EXPECT_LT(glm::length(start.position), 1e-4f);
  }
}
