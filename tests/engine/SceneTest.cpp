#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

struct Recorder : Behaviour {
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
  auto& r = go.AddComponent<Recorder>();
  // Awake ran before `out` was set: only what follows is recorded.
  r.out = &log;
  host.Step();
  Destroy(go);
  EXPECT_TRUE(Ref<GameObject>(&go));  // still alive until the end of the frame
  host.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"A:Start", "A:Update", "A:OnDisable", "A:OnDestroy"}));
}
