// What the frame profile costs the frame loop, which keeps it on in release:
// one scope entered and left, a behaviour type switched along a walk, and a
// whole frame of a dozen scopes recorded.
#include <benchmark/benchmark.h>

#include "common/AllocCounter.h"
#include "engine/core/FrameProfile.h"

namespace {

struct ProfiledTypeA {};
struct ProfiledTypeB {};

void BM_ProfileScope(benchmark::State& state) {
  engine::FrameProfile profile;
  profile.BeginFrame();
  bench::AllocScope allocs(state);
  for (auto _ : state) {
    engine::ProfileScope scope(engine::ProfilePhase::Saves);
    benchmark::ClobberMemory();
  }
  allocs.Report();
  profile.EndFrame();
}
BENCHMARK(BM_ProfileScope);

void BM_ProfileTypeSwitch(benchmark::State& state) {
  engine::FrameProfile profile;
  profile.BeginFrame();
  engine::ProfileScope update(engine::ProfilePhase::Update);
  bool flip = false;
  bench::AllocScope allocs(state);
  for (auto _ : state) {
    profile.SwitchType(flip ? typeid(ProfiledTypeA) : typeid(ProfiledTypeB));
    flip = !flip;
  }
  allocs.Report();
  profile.ExitType();
}
BENCHMARK(BM_ProfileTypeSwitch);

void BM_ProfileFrame(benchmark::State& state) {
  engine::FrameProfile profile;
  bench::AllocScope allocs(state);
  for (auto _ : state) {
    profile.BeginFrame();
    for (int p = 0; p < 12; ++p) {
      engine::ProfileScope scope(static_cast<engine::ProfilePhase>(p));
      benchmark::ClobberMemory();
    }
    profile.EndFrame();
    profile.AddLastFrameToSection(3);
  }
  allocs.Report();
}
BENCHMARK(BM_ProfileFrame);

}  // namespace
