// Tween pool speed: making tweens, one frame of running them, and the floor
// a plain loop sets for the same work.
#include <benchmark/benchmark.h>

#include <vector>

#include "common/AllocCounter.h"
#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int kFloats = 64000;
constexpr int kMoves = 50000;
constexpr float kFrame = 1.0f / 60;
// Long enough that no tween ends while a benchmark runs.
constexpr float kLongDuration = 1e6f;

// Each tween keeps a raw pointer into `values`, so the vector needs at least kFloats elements and
// must not reallocate while the tweens live.
void MakeFloats(engine::TweenManager& tweens, std::vector<float>& values) {
  for (int i = 0; i < kFloats; ++i) {
    float* p = &values[i];
    tweens.To([p] { return *p; }, [p](float v) { *p = v; }, 1.0f, kLongDuration);
  }
}

void BM_TweenCreate64kFloats(benchmark::State& state) {
  engine::TestHost host;
  auto& tweens = host.engine().tweens();
  std::vector<float> values(kFloats);
  // Grow the pool once: making tweens in a warm pool allocates nothing.
  MakeFloats(tweens, values);
  tweens.Clear();
  bench::AllocScope allocs(state);
  for (auto _ : state) {
    MakeFloats(tweens, values);
    // Clearing is kept out of the time but not out of `allocs`: the counter runs on through the
    // pause, so an allocation made by Clear would show there too.
    state.PauseTiming();
    tweens.Clear();
    state.ResumeTiming();
  }
  allocs.Report();
  state.SetItemsProcessed(state.iterations() * kFloats);
}
BENCHMARK(BM_TweenCreate64kFloats)->Unit(benchmark::kMicrosecond);

void BM_TweenUpdate64kFloats(benchmark::State& state) {
  engine::TestHost host;
  auto& tweens = host.engine().tweens();
  std::vector<float> values(kFloats);
  MakeFloats(tweens, values);
  tweens.Update(kFrame, kFrame);  // every tween has started
  bench::AllocScope allocs(state);
  for (auto _ : state) {
    tweens.Update(kFrame, kFrame);
    // Makes the floats written by the setters count as used, so the compiler cannot drop the
    // stores as dead.
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  allocs.Report();
  state.SetItemsProcessed(state.iterations() * kFloats);
}
BENCHMARK(BM_TweenUpdate64kFloats)->Unit(benchmark::kMicrosecond);

void BM_TweenUpdate50kMoves(benchmark::State& state) {
  engine::TestHost host;
  auto& tweens = host.engine().tweens();
  std::vector<engine::Transform*> transforms;
  transforms.reserve(kMoves);
  for (int i = 0; i < kMoves; ++i) {
    auto& go = engine::GameObject::Create("Coin");
    transforms.push_back(&go.transform());
    engine::tween::Move(go.transform(), {static_cast<float>(i), 1, 2}, kLongDuration);
  }
  // The first update is made before measuring, so work done only when a tween starts stays out of
  // the figures.
  tweens.Update(kFrame, kFrame);
  bench::AllocScope allocs(state);
  for (auto _ : state) {
    tweens.Update(kFrame, kFrame);
    benchmark::ClobberMemory();
  }
  allocs.Report();
  state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_TweenUpdate50kMoves)->Unit(benchmark::kMicrosecond);

// The floor: what any tween loop must do at least, written plainly.
struct PlainTween {
  float elapsed;
  float duration;
  float from;
  float change;
  void (*set)(void* ctx, float value);
  void* ctx;
};

// `ctx` must point to a float; the cast is unchecked.
void SetFloat(void* ctx, float value) { *static_cast<float*>(ctx) = value; }

void BM_SetterFloor64kFloats(benchmark::State& state) {
  std::vector<float> values(kFloats);
  std::vector<PlainTween> plain(kFloats);
  // Values run from 0 by a change of 1, the same 0 to 1 path MakeFloats sets up on zeroed floats.
  // The stored addresses stay valid because `values` is never resized.
  for (int i = 0; i < kFloats; ++i) plain[i] = {0, kLongDuration, 0, 1, &SetFloat, &values[i]};
  engine::Ease ease = engine::Ease::OutQuad;  // the library's default, as in BM_TweenUpdate64kFloats
  // Hides the constant from the compiler, so Evaluate cannot be folded down to this one ease and
  // the choice is still made at run time.
  benchmark::DoNotOptimize(ease);
  bench::AllocScope allocs(state);
  for (auto _ : state) {
    for (PlainTween& t : plain) {
      t.elapsed += kFrame;
      // There is no end check or clamp, as the ratio stays tiny: after 60 iterations `elapsed` is
      // about 1, which gives 1 / 1e6 = 0.000001.
      float e = engine::ease::Evaluate(ease, t.elapsed / t.duration);
      t.set(t.ctx, t.from + t.change * e);
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  allocs.Report();
  // One item is one float written, as in BM_TweenUpdate64kFloats, so the items per second of the
  // two can be compared directly.
  state.SetItemsProcessed(state.iterations() * kFloats);
}
BENCHMARK(BM_SetterFloor64kFloats)->Unit(benchmark::kMicrosecond);

}  // namespace
