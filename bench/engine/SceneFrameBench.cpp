// A steady frame of a scene shaped like the game's: many objects built and
// left inactive (the stages not being played), a few active ones that move,
// a screen of UI graphics, and a row of rating stars that each cast the
// pointer into the UI every frame. `allocs` counts operator new per frame;
// a steady frame should make none.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "common/AllocCounter.h"
#include "engine/core/TestHost.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Casts the pointer into the UI every frame, as a rating star does.
struct StarProbe : Behaviour {
  Vector2 at{0, 0};
  long long over = 0;
  void Update() override { over += EventSystem::current().RaycastGraphic(at) != nullptr; }
};

struct Wobble : Behaviour {
  float phase = 0;
  void Update() override {
    phase += 0.05f;
    transform().set_localPosition({std::sin(phase), 0, 0});
  }
};

struct GameLikeScene {
  TestHost host;
  GameLikeScene(int inactiveStages, int stars) {
    // Stages built and put away: each a root with targets that have a
    // trigger and a behaviour.
    for (int s = 0; s < inactiveStages; ++s) {
      auto& stage = GameObject::Create("Stage");
      for (int t = 0; t < 20; ++t) {
        auto& target = GameObject::Create("Target", &stage.transform());
        target.transform().set_localPosition({static_cast<float>(t), 0, 0});
        target.AddComponent<SphereCollider>().isTrigger = true;
        target.AddComponent<Wobble>();
      }
      stage.SetActive(false);
    }
    // The stage in play: a few moving targets.
    auto& live = GameObject::Create("LiveStage");
    for (int t = 0; t < 20; ++t) {
      auto& target = GameObject::Create("Target", &live.transform());
      target.AddComponent<SphereCollider>().isTrigger = true;
      target.AddComponent<Wobble>();
    }
    // A screen of UI and the stars.
    auto& canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
    for (int i = 0; i < 40; ++i) {
      auto& rt = RectTransform::Create("Panel", &canvas.transform());
      rt.anchoredPosition = {static_cast<float>(i * 10 - 200), static_cast<float>(i * 20 - 400)};
      rt.sizeDelta = {60, 60};
      rt.gameObject().AddComponent<Image>();
    }
    for (int i = 0; i < stars; ++i) {
      auto& rt = RectTransform::Create("Star", &canvas.transform());
      rt.anchoredPosition = {static_cast<float>(i * 70 - 140), -300};
      rt.sizeDelta = {64, 64};
      rt.gameObject().AddComponent<Image>();
      rt.gameObject().AddComponent<StarProbe>().at = {270.0f + static_cast<float>(i * 70 - 140), 180};
    }
    host.Step(3);  // Awake, Start and the first layouts
  }
};

void BM_SteadyFrameWithRatingStars(benchmark::State& state) {
  GameLikeScene scene(static_cast<int>(state.range(0)), 5);
  const long long layoutsBefore = scene.host.engine().events().raycastLayouts();
  bench::AllocScope allocs(state);
  for (auto _ : state) scene.host.Step();
  allocs.Report();
  state.counters["ui_layouts_per_frame"] =
      benchmark::Counter(static_cast<double>(scene.host.engine().events().raycastLayouts() - layoutsBefore),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SteadyFrameWithRatingStars)->Arg(10)->Arg(80)->Unit(benchmark::kMicrosecond);

}  // namespace
