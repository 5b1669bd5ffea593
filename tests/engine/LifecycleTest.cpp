// Messages a behaviour receives, and when.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/TestHost.h"
#include "engine/core/Time.h"
#include "engine/resources/Prefabs.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

struct Recorder : Behaviour {
  Journal* out = nullptr;
  void Say(const char* what) {
    if (out) out->push_back(gameObject().name() + ":" + what);
  }
  void Awake() override { Say("Awake"); }
  void OnEnable() override { Say("OnEnable"); }
  void Start() override { Say("Start"); }
  void Update() override { Say("Update"); }
  void OnDisable() override { Say("OnDisable"); }
  void OnDestroy() override { Say("OnDestroy"); }
};

// Makes an inactive object, adds a recorder writing to `journal`, and
// returns it; activating it sends the first messages.
Recorder& InactiveRecorder(const char* name, Journal& journal) {
  auto& go = GameObject::Create(name);
  go.SetActive(false);
  auto& r = go.AddComponent<Recorder>();
  r.out = &journal;
  return r;
}

// A singleton-style component: a second copy removes itself in Awake, by
// destroying its object or only itself.
struct Single : Behaviour {
  static inline Single* instance = nullptr;
  static inline Journal* out = nullptr;
  bool destroyObject = true;
  void Awake() override {
    out->push_back(gameObject().name() + ":Awake");
    if (instance && instance != this) {
      if (destroyObject) {
        Destroy(gameObject());
      } else {
        Destroy(*this);
      }
      return;
    }
    instance = this;
  }
  void OnEnable() override { out->push_back(gameObject().name() + ":OnEnable"); }
  void Start() override { out->push_back(gameObject().name() + ":Start"); }
  void Update() override { out->push_back(gameObject().name() + ":Update"); }
  void OnDestroy() override { out->push_back(gameObject().name() + ":OnDestroy"); }
};

}  // namespace

TEST(Lifecycle, ActivationSendsAwakeOnceAndEnableDisable) {
  Journal j;  // outlives the host, whose shutdown still reports
  TestHost host;
  Recorder& r = InactiveRecorder("A", j);
  host.Step(2);
  EXPECT_TRUE(j.empty()) << "an inactive object gets no messages";

  r.gameObject().SetActive(true);
  EXPECT_EQ(j, (Journal{"A:Awake", "A:OnEnable"}));
  host.Step();
  r.gameObject().SetActive(false);
  host.Step(2);
  r.gameObject().SetActive(true);
  host.Step();
  EXPECT_EQ(j, (Journal{"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:OnDisable", "A:OnEnable", "A:Update"}));

  // Deactivating a parent reaches the child; a disabled behaviour gets no
  // Update but stays awake.
  j.clear();
  auto& parent = GameObject::Create("P");
  r.transform().SetParent(&parent.transform());
  parent.SetActive(false);
  parent.SetActive(true);
  r.set_enabled(false);
  host.Step();
  EXPECT_EQ(j, (Journal{"A:OnDisable", "A:OnEnable", "A:OnDisable"}));
}

TEST(Lifecycle, StartRunsBeforeTheFirstUpdateEvenForObjectsMadeMidFrame) {
  Journal j;  // outlives the host, whose shutdown still reports
  TestHost host;
  struct Spawner : Behaviour {
    Journal* out = nullptr;
    bool spawned = false;
    void Update() override {
      if (spawned) return;
      spawned = true;
      auto& r = GameObject::Create("Child").AddComponent<Recorder>();
      r.out = out;
      out->push_back("spawned");
    }
  };
  GameObject::Create("Spawner").AddComponent<Spawner>().out = &j;
  host.Step();
  EXPECT_EQ(j, (Journal{"spawned"})) << "no Update in the frame it was made";
  host.Step();
  EXPECT_EQ(j, (Journal{"spawned", "Child:Start", "Child:Update"}));
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameOrAfterItsDelay) {
  Journal j;  // outlives the host, whose shutdown still reports
  TestHost host;
  Recorder& r = InactiveRecorder("A", j);
  r.gameObject().SetActive(true);
  host.Step();
  j.clear();

  Ref<GameObject> ref(&r.gameObject());
  Destroy(r.gameObject());
  EXPECT_TRUE(ref) << "alive until the end of the frame";
  EXPECT_TRUE(j.empty());
  host.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(j, (Journal{"A:OnDisable", "A:OnDestroy"}));

  // Delayed: scaled time, so a time scale of 0 holds it.
  auto& later = GameObject::Create("Later");
  Ref<GameObject> laterRef(&later);
  Destroy(later, 0.5f);
  host.StepSeconds(0.4);
  EXPECT_TRUE(laterRef);
  Time::set_timeScale(0);
  host.StepSeconds(1.0);
  EXPECT_TRUE(laterRef);
  Time::set_timeScale(1);
  host.StepSeconds(0.2);
  EXPECT_FALSE(laterRef);
}

TEST(Lifecycle, RefReadsNullOnceItsObjectIsGone) {
  TestHost host;
  struct Named : Behaviour {};
  auto& go = GameObject::Create("A");
  Named& n = go.AddComponent<Named>();
  Ref<Named> comp(&n);
  Ref<Behaviour> asBase(comp);
  Ref<GameObject> obj(&go);
  EXPECT_EQ(comp.get(), &n);
  EXPECT_EQ(asBase.get(), &n);

  Destroy(go);
  host.Step();
  EXPECT_FALSE(comp);
  EXPECT_FALSE(asBase);
  EXPECT_FALSE(obj);
  // The freed slot is reused by the next object; the old handles still read null.
  auto& next = GameObject::Create("B");
  next.AddComponent<Named>();
  EXPECT_EQ(obj.get(), nullptr);
  EXPECT_EQ(comp.get(), nullptr);
}

TEST(Lifecycle, ASecondCopyThatDestroysItselfInAwakeGetsNoFurtherMessages) {
  for (bool destroyObject : {true, false}) {
    SCOPED_TRACE(destroyObject ? "Destroy(gameObject())" : "Destroy(*this)");
    Journal j;
    TestHost host;
    Single::instance = nullptr;
    Single::out = &j;
    // Made by a scene builder: the copies wake up together at its end.
    host.engine().scenes().Register("Main", [&](Scene&) {
      GameObject::Create("First").AddComponent<Single>();
      GameObject::Create("Second").AddComponent<Single>().destroyObject = destroyObject;
    });
    host.engine().scenes().LoadSceneNow("Main");
    host.Step(2);
    EXPECT_EQ(j, (Journal{"First:Awake", "First:OnEnable", "Second:Awake", "First:Start", "First:Update",
                          "Second:OnDestroy", "First:Update"}));
    Single::instance = nullptr;
  }
}

TEST(Lifecycle, ABuilderSetsFieldsBeforeAwake) {
  TestHost host;
  struct Configured : Behaviour {
    int speed = 0;
    int seenInAwake = -1;
    void Awake() override { seenInAwake = speed; }
  };
  Configured* made = nullptr;
  host.engine().scenes().Register("Main", [&](Scene&) {
    made = &GameObject::Create("Tool").AddComponent<Configured>();
    made->speed = 7;
  });
  host.engine().scenes().LoadSceneNow("Main");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->seenInAwake, 7);

  // Outside a builder Awake runs inside AddComponent, unless deferred by hand.
  auto& direct = GameObject::Create("Direct").AddComponent<Configured>();
  direct.speed = 3;
  EXPECT_EQ(direct.seenInAwake, 0);
  host.engine().BeginDeferAwake();
  auto& deferred = GameObject::Create("Deferred").AddComponent<Configured>();
  deferred.speed = 5;
  host.engine().EndDeferAwake();
  EXPECT_EQ(deferred.seenInAwake, 5);
}

struct Counted : Behaviour {
  static inline int awakes = 0;
  void Awake() override { ++awakes; }
};

// A builder that throws ends its deferral all the same: what it made before
// the throw wakes, and objects made afterwards wake at once.
TEST(Lifecycle, ABuilderThatThrowsLeavesNoAwakeDeferred) {
  Journal j;  // outlives the host, whose objects write to it as they go
  TestHost host;
  host.engine().scenes().Register("Broken", [&](Scene&) {
    GameObject::Create("Early").AddComponent<Recorder>().out = &j;
    throw std::runtime_error("a broken layout");
  });
  host.engine().prefabs().Register("BrokenPrefab", [&](Transform*) -> GameObject& {
    GameObject::Create("Part").AddComponent<Recorder>().out = &j;
    throw std::runtime_error("a broken prefab");
  });
  EXPECT_THROW(host.engine().scenes().LoadSceneNow("Broken"), std::runtime_error);
  EXPECT_THROW(Prefab::Instantiate("BrokenPrefab"), std::runtime_error);
  EXPECT_FALSE(host.engine().deferringAwake());
  EXPECT_EQ(j, (Journal{"Early:Awake", "Early:OnEnable", "Part:Awake", "Part:OnEnable"}));
  Counted::awakes = 0;
  GameObject::Create("Later").AddComponent<Counted>();
  EXPECT_EQ(Counted::awakes, 1);
}

// Frame hooks that remove themselves (or a later hook) while the phase runs:
// every other hook present at the phase's start still runs that frame.
TEST(Lifecycle, AFrameHookThatRemovesItselfSkipsNoOtherHook) {
  TestHost host;
  Engine& engine = host.engine();
  std::vector<std::string> ran;
  int first = 0, third = 0;
  first = engine.AddFrameHook(FramePhase::AfterUpdate, [&] {
    ran.push_back("first");
    engine.RemoveFrameHook(first);
  });
  engine.AddFrameHook(FramePhase::AfterUpdate, [&] {
    ran.push_back("second");
    engine.RemoveFrameHook(third);
    engine.AddFrameHook(FramePhase::AfterUpdate, [&] { ran.push_back("added"); });
  });
  third = engine.AddFrameHook(FramePhase::AfterUpdate, [&] { ran.push_back("third"); });
  engine.AddFrameHook(FramePhase::AfterUpdate, [&] { ran.push_back("fourth"); });
  host.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "fourth"}));
}

// Start waits for a behaviour to be enabled on an active object, however it
// gets there and however late: made inactive and switched on frames later,
// switched off before its first frame and on again, or made mid-frame by
// another behaviour. Starts of one frame run in creation order.
TEST(Lifecycle, StartWaitsForTheFirstFrameEnabledAndRunsInCreationOrder) {
  Journal j;
  TestHost host;
  Recorder& late = InactiveRecorder("Late", j);
  auto& off = GameObject::Create("Off").AddComponent<Recorder>();
  off.out = &j;
  off.set_enabled(false);
  auto& first = GameObject::Create("First").AddComponent<Recorder>();
  first.out = &j;
  j.clear();
  host.Step();
  EXPECT_EQ(j, (Journal{"First:Start", "First:Update"}));
  host.Step(3);
  j.clear();
  // Both become ready in the same frame, the later-made one first: they
  // still start in the order they were made.
  off.set_enabled(true);
  late.gameObject().SetActive(true);
  host.Step();
  EXPECT_EQ(j, (Journal{"Off:OnEnable", "Late:Awake", "Late:OnEnable", "Late:Start", "Off:Start", "Late:Update",
                        "Off:Update", "First:Update"}));
  j.clear();
  // Switched off and on again once started: no second Start.
  late.set_enabled(false);
  late.set_enabled(true);
  host.Step();
  EXPECT_EQ(j, (Journal{"Late:OnDisable", "Late:OnEnable", "Late:Update", "Off:Update", "First:Update"}));
}

TEST(Lifecycle, ABehaviourSwitchedOffBeforeItsFirstFrameStartsWhenSwitchedOnMidFrame) {
  Journal j;
  TestHost host;
  auto& waiting = GameObject::Create("Waiting").AddComponent<Recorder>();
  waiting.out = &j;
  waiting.set_enabled(false);
  host.Step();
  struct Switcher : Behaviour {
    Recorder* target = nullptr;
    void Update() override {
      if (target) target->set_enabled(true);
      target = nullptr;
    }
  };
  GameObject::Create("Switcher").AddComponent<Switcher>().target = &waiting;
  j.clear();
  host.Step();  // the switcher starts and, in its Update, switches the recorder on
  EXPECT_EQ(j, (Journal{"Waiting:OnEnable"})) << "no Update before its Start";
  host.Step();
  EXPECT_EQ(j, (Journal{"Waiting:OnEnable", "Waiting:Start", "Waiting:Update"}));
}
