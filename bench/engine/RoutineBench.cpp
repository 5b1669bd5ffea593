// Routine scheduler speed: one frame's routine phase while many routines
// wait on time or on a condition.
#include <benchmark/benchmark.h>

#include <vector>

#include "common/AllocCounter.h"
#include "engine/core/TestHost.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"

namespace {

constexpr int kHosts = 100;
constexpr int kPerHost = 100;  // 10,000 routines

struct Host : engine::Behaviour {};

engine::Routine WaitSeconds() { co_yield engine::Wait::Seconds(1e6); }

engine::Routine WaitUntil(const bool* flag) {
  co_yield engine::Wait::Until([flag] { return *flag; });
}

void BM_Routines10kWaiting(benchmark::State& state) {
  engine::TestHost host;
  bool never = false;
  for (int h = 0; h < kHosts; ++h) {
    auto& go = engine::GameObject::Create("Host");
    auto& b = go.AddComponent<Host>();
    for (int r = 0; r < kPerHost; ++r) {
      if (r % 2 == 0) {
        b.StartRoutine(WaitSeconds());
      } else {
        b.StartRoutine(WaitUntil(&never));
      }
    }
  }
  host.Step();  // hosts started, every routine waiting
  auto& routines = host.engine().routines();
  auto& time = host.engine().time();
  bench::AllocScope allocs(state);
  for (auto _ : state) {
    // A new frame for the scheduler (it steps each routine once per frame).
    time.frameCount += 1;
    time.time += 1.0 / 60;
    time.unscaledTime += 1.0 / 60;
    routines.Update();
  }
  allocs.Report();
  state.counters["running"] = static_cast<double>(routines.RunningCount());
  state.SetItemsProcessed(state.iterations() * kHosts * kPerHost);
}
BENCHMARK(BM_Routines10kWaiting)->Unit(benchmark::kMicrosecond);

}  // namespace
