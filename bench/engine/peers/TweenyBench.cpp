// tweeny, a header-only C++ tweening library, doing the same work as
// TweenBench.cpp beside ours and the floor in the same run: 64k float
// tweens made, and one frame of running them. scripts/bench reports the
// ratios. tweeny keeps each tween as its own object and hands the value
// back from step(); writing it into the float is the setter's work.
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>

#include <vector>

#include "common/AllocCounter.h"

namespace {

constexpr int kTweenyFloats = 64000;
constexpr int kTweenyFrameMs = 16;                 // tweeny's durations are whole units: milliseconds here
constexpr uint32_t kTweenyLongMs = 1'000'000'000;  // no tween ends while a benchmark runs

using TweenyFloat = tweeny::tween<float>;

void MakeTweenyFloats(std::vector<TweenyFloat>& tweens) {
  for (int i = 0; i < kTweenyFloats; ++i)
    tweens.push_back(tweeny::from(0.0f).to(1.0f).during(kTweenyLongMs).via(tweeny::easing::quadraticOut));
}

void BM_TweenyCreate64kFloats(benchmark::State& state) {
  std::vector<TweenyFloat> tweens;
  tweens.reserve(kTweenyFloats);
  bench::AllocScope allocs(state);
  for (auto _ : state) {
    MakeTweenyFloats(tweens);
    state.PauseTiming();
    tweens.clear();
    state.ResumeTiming();
  }
  allocs.Report();
  state.SetItemsProcessed(state.iterations() * kTweenyFloats);
}
BENCHMARK(BM_TweenyCreate64kFloats)->Unit(benchmark::kMicrosecond);

void BM_TweenyUpdate64kFloats(benchmark::State& state) {
  std::vector<TweenyFloat> tweens;
  tweens.reserve(kTweenyFloats);
  MakeTweenyFloats(tweens);
  std::vector<float> values(kTweenyFloats);
  for (int i = 0; i < kTweenyFloats; ++i) values[i] = tweens[i].step(kTweenyFrameMs);
  bench::AllocScope allocs(state);
  for (auto _ : state) {
    for (int i = 0; i < kTweenyFloats; ++i) values[i] = tweens[i].step(kTweenyFrameMs);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  allocs.Report();
  state.SetItemsProcessed(state.iterations() * kTweenyFloats);
}
BENCHMARK(BM_TweenyUpdate64kFloats)->Unit(benchmark::kMicrosecond);

}  // namespace
