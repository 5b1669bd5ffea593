/*
 * Checks that a prefab is a builder function registered under a name, which Instantiate runs to
 * make a new object tree. The builder sets fields and a local pose; a pose given by the caller
 * then replaces that one, and only afterwards does Awake run. Registrations last as long as the
 * host they were made under, so each test registers what it needs after creating its host.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/resources/Prefabs.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/ExpectNear.h"

using namespace engine;

namespace {

using enginetest::ExpectNear;

struct Confetti : Behaviour {
  int count = 0;
  // Stays at -1 if Awake never ran, which tells that apart from an Awake that saw the default
  // count of 0.
  int countInAwake = -1;
  Vector3 positionInAwake{-1};
  void Awake() override {
    countInAwake = count;
    positionInAwake = transform().position();
  }
};

void RegisterConfetti() {
  Prefab::Register("Confetti", [](Transform* parent) -> GameObject& {
    auto& root = GameObject::Create("Confetti", parent);
    root.transform().set_localPosition({0, 1, 0});
    GameObject::Create("Sparks", &root.transform());
    // The count is set after AddComponent returns, so Awake can see 40 only if it is held back
    // until the tree is built.
    root.AddComponent<Confetti>().count = 40;
    return root;
  });
}

}  // namespace

TEST(Prefab, InstantiatesAFreshTreeWithItsFieldsSetBeforeAwake) {
  TestHost host;
  RegisterConfetti();
  auto& tray = GameObject::Create("Tray");
  tray.transform().set_position({5, 0, 0});
  // The tray is moved and turned so that a pose wrongly taken as local would give another world
  // position.
  tray.transform().set_localEulerAngles({0, 90, 0});

  GameObject* a = Prefab::Instantiate("Confetti", {1, 2, 3}, math::Euler(0, 45, 0), &tray.transform());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->transform().parent(), &tray.transform());
  ExpectNear(a->transform().position(), {1, 2, 3});
  ExpectNear(a->transform().eulerAngles(), {0, 45, 0}, 1e-2f);
  auto* fx = a->GetComponent<Confetti>();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->countInAwake, 40);
  ExpectNear(fx->positionInAwake, {1, 2, 3});
  EXPECT_NE(a->transform().Find("Sparks"), nullptr);

  // Without a pose: the builder's own local pose under the parent.
  GameObject* b = Prefab::Instantiate("Confetti", &tray.transform());
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  ExpectNear(b->transform().localPosition(), {0, 1, 0});
  // The tray's (5, 0, 0) plus the builder's (0, 1, 0); a turn about y leaves that offset
  // unchanged.
  ExpectNear(b->transform().position(), {5, 1, 0});
  GameObject* c = Prefab::Instantiate("Confetti");
  EXPECT_EQ(c->transform().parent(), nullptr);
  // Only a and b: c was made without a parent.
  EXPECT_EQ(tray.transform().childCount(), 2);
}

TEST(Prefab, AnUnknownNameLogsAnErrorAndGivesNothing) {
  {
    TestHost host;
    EXPECT_FALSE(Prefab::Has("Nope"));
    EXPECT_EQ(Prefab::Instantiate("Nope"), nullptr);
    EXPECT_EQ(Prefab::Instantiate("Nope", {0, 0, 0}, math::Identity()), nullptr);
    // Two errors, one from each form of Instantiate.
    EXPECT_EQ(host.log().CountContaining("Prefab 'Nope' couldn't be instantiated because it has not been registered"),
              2);
    RegisterConfetti();
    EXPECT_TRUE(Prefab::Has("Confetti"));
  }
  // Prefabs belong to their engine's run.
  TestHost next;
  EXPECT_FALSE(Prefab::Has("Confetti"));
}
