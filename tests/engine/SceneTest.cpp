/*
 * Checks the life of behaviours and scenes from creation to destruction. SceneRecorder writes down
 * the callbacks it gets, and Ticker starts a routine that shows whether its object is still alive.
 * Scenes are registered as functions that build their objects, then loaded at once with
 * LoadSceneNow or at the end of a frame with LoadScene. Destroy is deferred as well, so the tests
 * look at an object both before and after the next step.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

struct SceneRecorder : Behaviour {
  // Null until a test sets it, and nothing is recorded while it is null.
  std::vector<std::string>* out = nullptr;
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

}  // namespace

TEST(Scene, LifecycleOrderAndDeferredDestroy) {
  TestHost host;
  std::vector<std::string> log;
  auto& go = GameObject::Create("A");
  auto& r = go.AddComponent<SceneRecorder>();
  // Awake ran before `out` was set: only what follows is recorded.
  r.out = &log;
  host.Step();
  Destroy(go);
  EXPECT_TRUE(Ref<GameObject>(&go));  // still alive until the end of the frame
  host.Step();
  // Two steps but one Update: an object waiting to be destroyed gets no more updates, only
  // OnDisable and then OnDestroy.
  EXPECT_EQ(log, (std::vector<std::string>{"A:Start", "A:Update", "A:OnDisable", "A:OnDestroy"}));
}

namespace {

struct Ticker : Behaviour {
  // Must be set before the first frame, because Start hands the pointer to the routine. Setting it
  // right after AddComponent is early enough.
  int* ticks = nullptr;
  void Start() override {
    StartRoutine([](int* t) -> Routine {
      while (true) {
        ++*t;
        co_yield Wait::NextFrame();
      }
    }(ticks));
  }
};

}  // namespace

TEST(Scene, ReloadKeepsDontDestroyOnLoadAndDropsTheRestWithTheirRoutines) {
  TestHost host;
  int loads = 0;
  int sceneTicks = 0;
  int keptTicks = 0;
  GameObject* keptRoot = nullptr;
  host.engine().scenes().Register("Game", [&](Scene& scene) {
    ++loads;
    auto& stage = GameObject::Create("Stage");
    GameObject::Create("Ear", &stage.transform());
    stage.AddComponent<Ticker>().ticks = &sceneTicks;
    // The builder runs again on every load, so the lasting object is made only the first time;
    // otherwise a second one would pile up.
    if (!keptRoot) {
      keptRoot = &GameObject::Create("Managers");
      keptRoot->AddComponent<Ticker>().ticks = &keptTicks;
      DontDestroyOnLoad(*keptRoot);
    }
  });
  host.engine().scenes().LoadSceneNow("Game");
  host.Step(3);
  Ref<GameObject> oldStage(GameObject::Find("Stage"));
  Ref<GameObject> kept(keptRoot);
  ASSERT_TRUE(oldStage);
  // The first tick comes inside Start in frame one, with no second tick in that frame, so three
  // frames give 3.
  EXPECT_EQ(sceneTicks, 3);

  host.engine().scenes().LoadScene("Game");
  EXPECT_TRUE(oldStage) << "a load happens at the end of the frame";
  // The load runs at the end of this step: the old stage is dropped and the builder is called a
  // second time.
  host.Step();
  EXPECT_EQ(loads, 2);
  EXPECT_FALSE(oldStage);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->scene(), &host.engine().scenes().DontDestroyOnLoadScene());

  // The old stage's routine is gone: only the new stage's counts on.
  int keptBefore = keptTicks;
  sceneTicks = 0;
  host.Step(2);
  // The new stage ticks once in Start and once in the next frame. With the old routine still alive
  // the count would be 4.
  EXPECT_EQ(sceneTicks, 2);
  EXPECT_EQ(keptTicks, keptBefore + 2);
  EXPECT_EQ(host.engine().routines().RunningCount(), 2u);

  Scene& active = host.engine().scenes().GetActiveScene();
  EXPECT_EQ(active.name(), "Game");
  // Managers is a root of the other scene and Ear is a child, so Stage is the only root here.
  ASSERT_EQ(active.GetRootGameObjects().size(), 1u);
  EXPECT_EQ(active.GetRootGameObjects()[0]->name(), "Stage");
  EXPECT_NE(GameObject::Find("Stage/Ear"), nullptr);

  // An unknown name is reported in the log during the call itself, without waiting for a frame.
  host.engine().scenes().LoadScene("Nowhere");
  EXPECT_TRUE(host.log().Contains("Scene 'Nowhere' couldn't be loaded because it has not been registered"));
}

TEST(Scene, ObjectsMadeWhileASceneIsTornDownBelongToTheNextOne) {
  TestHost host;
  struct LeavesSomethingBehind : Behaviour {
    void OnDestroy() override { GameObject::Create("Leftover"); }
  };
  bool first = true;
  host.engine().scenes().Register("Game", [&](Scene&) {
    // Only the first load makes an object, so the second scene gets its single object from the
    // teardown of the first.
    if (first) GameObject::Create("Old").AddComponent<LeavesSomethingBehind>();
    first = false;
  });
  host.engine().scenes().LoadSceneNow("Game");
  host.engine().scenes().LoadSceneNow("Game");
  GameObject* leftover = GameObject::Find("Leftover");
  ASSERT_NE(leftover, nullptr);
  // Both scenes are called "Game", so the name alone proves little; the pointer shows that the
  // object is in the scene now active.
  ASSERT_EQ(leftover->scene(), &host.engine().scenes().GetActiveScene());
  EXPECT_EQ(leftover->scene()->name(), "Game");
}
