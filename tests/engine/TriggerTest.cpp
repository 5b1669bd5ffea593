// Trigger messages: enter once, stay every step, exit once; compound bodies;
// switching off, deactivating and destroying; handlers that change the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TestHost.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// Writes "<own object>:<Enter|Stay|Exit>:<other collider's object>".
struct TriggerLog : Behaviour {
  std::vector<std::string>* out = nullptr;
  void Say(const char* what, Collider& other) {
    if (out) out->push_back(gameObject().name() + ":" + what + ":" + other.gameObject().name());
  }
  void OnTriggerEnter(Collider& other) override { Say("Enter", other); }
  void OnTriggerStay(Collider& other) override { Say("Stay", other); }
  void OnTriggerExit(Collider& other) override { Say("Exit", other); }
};

struct TriggerFixture : ::testing::Test {
  std::vector<std::string> log;  // made before the host: objects still talk while it shuts down
  TestHost host{MakeOptions()};

  static TestHost::Options MakeOptions() {
    TestHost::Options o;
    o.frameDelta = 0.02;  // one fixed step per frame
    return o;
  }

  template <class C = SphereCollider>
  C& Make(const std::string& name, Vector3 at, bool trigger, Transform* parent = nullptr) {
    auto& go = GameObject::Create(name, parent);
    go.transform().set_position(at);
    auto& c = go.AddComponent<C>();
    c.isTrigger = trigger;
    go.AddComponent<TriggerLog>().out = &log;
    return c;
  }
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(TriggerFixture, EnterOnceStayEachStepExitOnce) {
  auto& tool = Make("Tool", {5, 0, 0}, true);
  Make("Wart", {0, 0, 0}, false);
  host.Step(2);
  EXPECT_TRUE(Take().empty());

  tool.transform().set_position({0.5f, 0, 0});
  host.Step();
  EXPECT_EQ(Take(), (Lines{"Tool:Enter:Wart", "Wart:Enter:Tool"}));
  host.Step(3);
  EXPECT_EQ(Take(), (Lines{"Tool:Stay:Wart", "Wart:Stay:Tool", "Tool:Stay:Wart", "Wart:Stay:Tool", "Tool:Stay:Wart",
                           "Wart:Stay:Tool"}));
  // Moving inside the overlap is still the same contact.
  tool.transform().set_position({0.25f, 0.1f, 0});
  host.Step();
  EXPECT_EQ(Take(), (Lines{"Tool:Stay:Wart", "Wart:Stay:Tool"}));

  tool.transform().set_position({3, 0, 0});
  host.Step();
  EXPECT_EQ(Take(), (Lines{"Tool:Exit:Wart", "Wart:Exit:Tool"}));
  host.Step(2);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(host.engine().physics().overlappingPairCount(), 0u);
}

TEST_F(TriggerFixture, SeveralFixedStepsInOneFrameEachCount) {
  Make("A", {0, 0, 0}, true);
  Make("B", {0.5f, 0, 0}, false);
  host.set_frameDelta(0.06);  // three fixed steps
  host.Step();
  EXPECT_EQ(Take(), (Lines{"A:Enter:B", "B:Enter:A", "A:Stay:B", "B:Stay:A", "A:Stay:B", "B:Stay:A"}));
}

TEST_F(TriggerFixture, TwoSolidCollidersOrOneBodySendNothing) {
  Make("SolidA", {0, 0, 0}, false);
  Make("SolidB", {0.5f, 0, 0}, false);
  // Two colliders of one body do not trigger each other.
  auto& body = Make("Body", {10, 0, 0}, true);
  body.gameObject().AddComponent<Rigidbody>().isKinematic = true;
  Make("Part", {10.2f, 0, 0}, true, &body.transform());
  // Nor do two colliders of one object.
  auto& swab = Make("Swab", {20, 0, 0}, true);
  swab.gameObject().AddComponent<BoxCollider>().isTrigger = true;
  host.Step(2);
  EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerFixture, CompoundChildTellsItsOwnObjectAndTheBodyObject) {
  auto& bodyGo = GameObject::Create("Tweezers");
  bodyGo.AddComponent<Rigidbody>().isKinematic = true;
  bodyGo.AddComponent<TriggerLog>().out = &log;
  auto& tip = Make("Tip", {0, 0, 0}, true, &bodyGo.transform());
  auto& worm = Make("Worm", {0.5f, 0, 0}, false);
  host.Step();
  EXPECT_EQ(Take(), (Lines{"Tip:Enter:Worm", "Tweezers:Enter:Worm", "Worm:Enter:Tip"}));
  EXPECT_EQ(tip.attachedRigidbody(), bodyGo.GetComponent<Rigidbody>());
  EXPECT_EQ(worm.attachedRigidbody(), nullptr);

  // A disabled behaviour on the body's object hears nothing.
  bodyGo.GetComponent<TriggerLog>()->set_enabled(false);
  host.Step();
  EXPECT_EQ(Take(), (Lines{"Tip:Stay:Worm", "Worm:Stay:Tip"}));
}

TEST_F(TriggerFixture, SwitchingOffEndsSilentlyAndOnAgainEntersAfresh) {
  auto& spray = Make("Spray", {0, 0, 0}, true);
  Make("Pimple", {0.5f, 0, 0}, false);
  host.Step();
  Take();

  // Off for one frame, as the spray does every quarter second.
  spray.set_enabled(false);
  host.Step();
  EXPECT_TRUE(Take().empty());
  spray.set_enabled(true);
  host.Step();
  EXPECT_EQ(Take(), (Lines{"Spray:Enter:Pimple", "Pimple:Enter:Spray"}));

  // Off and on again with no step in between still counts as a new contact.
  spray.set_enabled(false);
  spray.set_enabled(true);
  host.Step();
  EXPECT_EQ(Take(), (Lines{"Spray:Enter:Pimple", "Pimple:Enter:Spray"}));
}

TEST_F(TriggerFixture, DeactivatedObjectTakesNoPartAndReturnsWithEnter) {
  auto& laser = Make("Laser", {0, 0, 0}, true);
  auto& holder = GameObject::Create("Holder");
  Make("Wart", {0.5f, 0, 0}, false, &holder.transform());
  holder.SetActive(false);
  host.Step(2);
  EXPECT_TRUE(Take().empty());

  holder.SetActive(true);
  host.Step();
  EXPECT_EQ(Take(), (Lines{"Laser:Enter:Wart", "Wart:Enter:Laser"}));
  laser.gameObject().SetActive(false);  // no Exit
  host.Step();
  EXPECT_TRUE(Take().empty());
  laser.gameObject().SetActive(true);
  host.Step();
  // The laser's own log is back too.
  EXPECT_EQ(Take(), (Lines{"Laser:Enter:Wart", "Wart:Enter:Laser"}));
}

TEST_F(TriggerFixture, DestroyingOneSideSendsExitToTheSurvivor) {
  Make("Drill", {0, 0, 0}, true);
  auto& lump = Make("Lump", {0.5f, 0, 0}, false);
  host.Step();
  Take();
  Destroy(lump.gameObject());
  // This frame's step still sees the lump (its own object, marked for
  // destruction, hears nothing); the Exit comes with its destruction.
  host.Step();
  EXPECT_EQ(Take(), (Lines{"Drill:Stay:Lump", "Drill:Exit:Lump"}));
  host.Step();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(host.engine().physics().overlappingPairCount(), 0u);
}

TEST_F(TriggerFixture, DestroyingBothSidesTogetherSendsNothing) {
  auto& root = GameObject::Create("Root");
  Make("A", {0, 0, 0}, true, &root.transform());
  Make("B", {0.5f, 0, 0}, false, &root.transform());
  host.Step();
  Take();
  Destroy(root);
  host.Step();
  EXPECT_EQ(Take(), (Lines{"A:Stay:B", "B:Stay:A"}));
}

TEST_F(TriggerFixture, SceneLoadTellsOnlyTheObjectsKeptAcrossIt) {
  host.engine().scenes().Register("Stage", [](Scene&) {});
  Make("Tool", {0, 0, 0}, true);
  Make("Wart", {0.5f, 0, 0}, false);
  auto& lamp = Make("Lamp", {-0.6f, 0, 0}, true);  // touches the tool only
  DontDestroyOnLoad(lamp.gameObject());
  host.Step();
  Take();
  host.engine().scenes().LoadSceneNow("Stage");
  EXPECT_EQ(Take(), (Lines{"Lamp:Exit:Tool"}));
}

namespace {

// Reacts to an enter by changing the tree, as the targets do.
struct Reaction : Behaviour {
  enum Kind { DestroyOther, DeactivateOther, DeactivateSelf, MoveAway } kind = DestroyOther;
  void OnTriggerEnter(Collider& other) override {
    switch (kind) {
      case DestroyOther: Destroy(other.gameObject()); break;
      case DeactivateOther: other.gameObject().SetActive(false); break;
      case DeactivateSelf: gameObject().SetActive(false); break;
      case MoveAway: transform().set_position({100, 0, 0}); break;
    }
  }
};

}  // namespace

TEST_F(TriggerFixture, HandlersMayChangeTheTreeDuringDispatch) {
  struct Case {
    Reaction::Kind kind;
    Lines firstStep;
    Lines secondStep;
  };
  const Case cases[] = {
      // The worm, marked for destruction, hears nothing more; at the end of
      // the frame its Exit goes to the tweezers.
      {Reaction::DestroyOther, {"Tweezers:Enter:Worm", "Tweezers:Exit:Worm"}, {}},
      // The worm goes inactive before its own Enter: it hears nothing, and no Exit follows.
      {Reaction::DeactivateOther, {"Tweezers:Enter:Worm"}, {}},
      {Reaction::DeactivateSelf, {"Tweezers:Enter:Worm"}, {}},
      // Moved away in the handler: both still hear this Enter, the Exit comes next step.
      {Reaction::MoveAway,
       {"Tweezers:Enter:Worm", "Worm:Enter:Tweezers"},
       {"Tweezers:Exit:Worm", "Worm:Exit:Tweezers"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    auto& tweezers = Make("Tweezers", {0, 0, 0}, true);
    tweezers.gameObject().AddComponent<Reaction>().kind = c.kind;
    Ref<GameObject> worm = &Make("Worm", {0.5f, 0, 0}, false).gameObject();
    host.Step();
    EXPECT_EQ(Take(), c.firstStep);
    host.Step();
    EXPECT_EQ(Take(), c.secondStep);
    Destroy(tweezers.gameObject());
    Destroy(worm.get());
    host.Step();
    Take();
  }
}

TEST_F(TriggerFixture, ScaledCollidersFollowTheirTransforms) {
  // A sphere of radius 0.5 scaled by 4 reaches 2 units out; a box of size 1
  // scaled to 6 along x reaches 3 units out on x only.
  auto& sphere = Make("Sphere", {0, 0, 0}, true);
  auto& box = Make<BoxCollider>("Box", {0, 0, 0}, true);
  Make("ProbeX", {2.1f, 0, 0}, false).radius = 0.2f;
  Make("ProbeY", {0, 2.1f, 0}, false).radius = 0.2f;
  box.set_enabled(false);
  host.Step();
  EXPECT_TRUE(Take().empty());

  sphere.transform().set_localScale({1, 4, 1});  // the largest component counts
  host.Step();
  EXPECT_EQ(Take(),
            (Lines{"Sphere:Enter:ProbeX", "ProbeX:Enter:Sphere", "Sphere:Enter:ProbeY", "ProbeY:Enter:Sphere"}));
  sphere.set_enabled(false);
  box.set_enabled(true);
  box.transform().set_localScale({6, 1, 1});
  host.Step();
  EXPECT_EQ(Take(), (Lines{"Box:Enter:ProbeX", "ProbeX:Enter:Box"}));
  // Turned by 90 degrees about z, the long side points up instead.
  box.transform().set_eulerAngles({0, 0, 90});
  host.Step();
  EXPECT_EQ(Take(), (Lines{"Box:Exit:ProbeX", "ProbeX:Exit:Box", "Box:Enter:ProbeY", "ProbeY:Enter:Box"}));
  // A parent's scale counts as well.
  auto& parent = GameObject::Create("Parent");
  box.transform().SetParent(&parent.transform());
  parent.transform().set_localScale(Vector3(0.1f));
  host.Step();
  EXPECT_EQ(Take(), (Lines{"Box:Exit:ProbeY", "ProbeY:Exit:Box"}));
}

TEST_F(TriggerFixture, SameInputSameMessages) {
  auto run = [] {
    TestHost h{MakeOptions()};
    std::vector<std::string> out;
    for (int i = 0; i < 20; ++i) {
      auto& go = GameObject::Create(std::string("S").append(std::to_string(i)));
      go.transform().set_position({static_cast<float>(i % 5) * 0.7f, static_cast<float>(i / 5) * 0.7f, 0});
      go.AddComponent<SphereCollider>().isTrigger = i % 2 == 0;
      go.AddComponent<TriggerLog>().out = &out;
    }
    auto& mover = GameObject::Create("Mover");
    mover.AddComponent<CapsuleCollider>().isTrigger = true;
    mover.AddComponent<TriggerLog>().out = &out;
    for (int f = 0; f < 30; ++f) {
      mover.transform().set_position({f * 0.1f, f * 0.1f, 0});
      h.Step();
    }
    return out;
  };
  auto first = run();
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, run());
}
