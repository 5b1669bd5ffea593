/*
 * Checks the transform tree: poses under a parent, aiming, lookup by name and the order of
 * children. World values are worked out from the local pose and the parents above, so reparenting
 * has to change one of the two, and the tests pin down which. Lookups follow the same tree and
 * differ in where they begin and whether they see inactive objects. Poses are mostly compared with
 * a tolerance, since rotations bring rounding.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/ExpectNear.h"

using namespace engine;

namespace {

using enginetest::ExpectNear;

struct Marker : Behaviour {};

}  // namespace

TEST(Transform, SetParentKeepsWorldPoseOrLocalPose) {
  TestHost host;
  auto& parent = GameObject::Create("Parent");
  parent.transform().set_position({10, 0, 0});
  parent.transform().set_localEulerAngles({0, 90, 0});
  parent.transform().set_localScale({2, 2, 2});

  auto& kept = GameObject::Create("Kept");
  kept.transform().set_position({10, 0, 5});
  kept.transform().set_localEulerAngles({0, 45, 0});
  kept.transform().SetParent(&parent.transform(), true);
  ExpectNear(kept.transform().position(), {10, 0, 5});
  // The world offset from the parent is (0, 0, 5). Turned by 90 degrees, the parent's local x axis
  // points along world -z, so the offset is -5 on local x, halved to -2.5 by the scale of 2.
  ExpectNear(kept.transform().localPosition(), {-2.5f, 0, 0});
  ExpectNear(kept.transform().eulerAngles(), {0, 45, 0}, 1e-2f);
  ExpectNear(kept.transform().lossyScale(), {1, 1, 1});

  auto& moved = GameObject::Create("Moved");
  moved.transform().set_position({10, 0, 5});
  moved.transform().SetParent(&parent.transform(), false);
  ExpectNear(moved.transform().localPosition(), {10, 0, 5});
  // Here the local pose is kept: (10, 0, 5) doubles to (20, 0, 10), turns to (10, 0, -20) and
  // moves by the parent's (10, 0, 0).
  ExpectNear(moved.transform().position(), {20, 0, -20});

  // Back to the root keeping the world pose.
  moved.transform().SetParent(nullptr, true);
  ExpectNear(moved.transform().position(), {20, 0, -20});
  EXPECT_EQ(moved.scene(), &host.engine().scenes().GetActiveScene());

  // A transform cannot go under its own subtree.
  parent.transform().SetParent(&kept.transform());
  EXPECT_EQ(parent.transform().parent(), nullptr);
}

TEST(Transform, LookAtFollowsTheUpVector) {
  TestHost host;
  Transform& t = GameObject::Create("Eye").transform();
  t.set_position({0, 0, 0});
  t.LookAt(Vector3{10, 0, 0});
  ExpectNear(t.forward(), {1, 0, 0});
  ExpectNear(t.up(), {0, 1, 0});
  EXPECT_NEAR(t.eulerAngles().y, 90, 1e-2f);

  t.LookAt(Vector3{0, 0, 10}, Vector3{1, 0, 0});
  ExpectNear(t.forward(), {0, 0, 1});
  ExpectNear(t.up(), {1, 0, 0});
  // Right is up cross forward: (1, 0, 0) x (0, 0, 1) = (0, -1, 0).
  ExpectNear(t.right(), {0, -1, 0});

  // Looking at its own position leaves the rotation alone.
  Quaternion before = t.rotation();
  t.LookAt(t.position());
  // Compared exactly, as there is no direction to turn to and the rotation may not be touched at
  // all.
  EXPECT_EQ(t.rotation(), before);
}

TEST(Transform, FindByNameAndPath) {
  TestHost host;
  auto& canvas = GameObject::Create("Canvas");
  auto& safe = GameObject::Create("SafeArea", &canvas.transform());
  auto& button = GameObject::Create("CrossPromotionAdButton", &safe.transform());
  auto& hidden = GameObject::Create("Hidden", &safe.transform());
  hidden.SetActive(false);

  struct Case {
    const char* query;
    GameObject* expected;
  };
  // A path may begin at any depth unless a leading slash ties it to a root, which is why
  // "/SafeArea/..." fails. Each further name must be a direct child, so leaving out SafeArea fails
  // too, and inactive objects are not found.
  const Case cases[] = {
      {"CrossPromotionAdButton", &button},
      {"SafeArea/CrossPromotionAdButton", &button},
      {"Canvas/SafeArea/CrossPromotionAdButton", &button},
      {"/Canvas/SafeArea/CrossPromotionAdButton", &button},
      {"/SafeArea/CrossPromotionAdButton", nullptr},
      {"Canvas/CrossPromotionAdButton", nullptr},
      {"Hidden", nullptr},
      {"SafeArea/Hidden", nullptr},
      {"Missing", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(GameObject::Find(c.query), c.expected) << c.query;

  // Transform::Find walks from a transform's own children, inactive ones too.
  EXPECT_EQ(canvas.transform().Find("SafeArea/CrossPromotionAdButton"), &button.transform());
  EXPECT_EQ(canvas.transform().Find("SafeArea/Hidden"), &hidden.transform());
  EXPECT_EQ(canvas.transform().Find("CrossPromotionAdButton"), nullptr);  // not a child

  // An object pending destroy is no longer found.
  Destroy(button);
  // No step has run since Destroy, so the object still exists and is only hidden from the lookup.
  EXPECT_EQ(GameObject::Find("CrossPromotionAdButton"), nullptr);
}

TEST(Transform, ComponentsInChildrenInHierarchyOrder) {
  TestHost host;
  auto& a = GameObject::Create("A");
  auto& c = GameObject::Create("C", &a.transform());
  auto& b = GameObject::Create("B", &a.transform());
  b.transform().SetAsFirstSibling();  // hierarchy order A, B, D, C; creation order A, C, B, D
  auto& d = GameObject::Create("D", &b.transform());
  for (GameObject* go : {&a, &b, &c, &d}) go->AddComponent<Marker>();

  // Joins the names into one string, so a single comparison checks both which objects were found
  // and their order.
  auto names = [](const std::vector<Marker*>& ms) {
    std::string s;
    for (Marker* m : ms) s += m->gameObject().name();
    return s;
  };
  EXPECT_EQ(names(a.GetComponentsInChildren<Marker>()), "ABDC");
  b.SetActive(false);
  // Switching off B hides D as well, though D itself was never switched off.
  EXPECT_EQ(names(a.GetComponentsInChildren<Marker>()), "AC");
  EXPECT_EQ(names(a.GetComponentsInChildren<Marker>(true)), "ABDC");
  // The search upwards begins with the object itself and finds its own marker even while B is
  // inactive.
  EXPECT_EQ(b.GetComponentInParent<Marker>(), b.GetComponent<Marker>());
  EXPECT_EQ(d.transform().GetSiblingIndex(), 0);
  // C was created first but moved to index 1 when B became the first sibling.
  EXPECT_EQ(c.transform().GetSiblingIndex(), 1);
}
