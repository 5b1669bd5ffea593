// Physics: one fixed step with 1,000 overlapping trigger pairs (messages
// dispatched to a behaviour on every collider), and 1,000 rays cast from
// inside a canal-like tube mesh of about 5,000 triangles.
//
// `allocs` counts operator new per iteration; `bt_allocs` counts Bullet's
// own allocations (btAlignedAlloc), which bypass operator new.
#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "common/AllocCounter.h"
#include "engine/core/TestHost.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

std::atomic<uint64_t> gBulletAllocations{0};
void* CountingAlloc(size_t size) {
  gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountingFree(void* p) { std::free(p); }

struct BulletAllocScope {
  explicit BulletAllocScope(benchmark::State& state) : state_(state), start_(gBulletAllocations.load()) {}
  void Report() {
    state_.counters["bt_allocs"] =
        benchmark::Counter(static_cast<double>(gBulletAllocations.load() - start_), benchmark::Counter::kAvgIterations);
  }
  benchmark::State& state_;
  uint64_t start_;
};

struct Counter : Behaviour {
  long long messages = 0;
  void OnTriggerEnter(Collider&) override { ++messages; }
  void OnTriggerStay(Collider&) override { ++messages; }
  void OnTriggerExit(Collider&) override { ++messages; }
};

// 1,000 pairs on a grid 3 units apart: a trigger sphere (the tool) half
// inside a solid sphere (the target), each with a counting behaviour.
struct PairScene {
  TestHost host;
  std::vector<Transform*> tools;
  std::vector<Counter*> counters;
  PairScene() {
    btAlignedAllocSetCustom(CountingAlloc, CountingFree);
    for (int i = 0; i < 1000; ++i) {
      Vector3 at{static_cast<float>(i % 10) * 3, static_cast<float>((i / 10) % 10) * 3,
                 static_cast<float>(i / 100) * 3};
      auto& target = GameObject::Create("Target");
      target.transform().set_position(at);
      target.AddComponent<SphereCollider>();
      counters.push_back(&target.AddComponent<Counter>());
      auto& tool = GameObject::Create("Tool");
      tool.transform().set_position(at + Vector3(0.5f, 0, 0));
      tool.AddComponent<SphereCollider>().isTrigger = true;
      counters.push_back(&tool.AddComponent<Counter>());
      tools.push_back(&tool.transform());
    }
    host.engine().physics().Step(0.02f);  // the enters
  }
};

void BM_TriggerStep1000Pairs(benchmark::State& state) {
  PairScene scene;
  PhysicsWorld& physics = scene.host.engine().physics();
  physics.Step(0.02f);
  auto total = [&] {
    long long n = 0;
    for (const Counter* c : scene.counters) n += c->messages;
    return n;
  };
  long long before = total();
  bench::AllocScope allocs(state);
  BulletAllocScope btAllocs(state);
  for (auto _ : state) physics.Step(0.02f);
  allocs.Report();
  btAllocs.Report();
  if (physics.overlappingPairCount() != 1000) state.SkipWithError("expected 1000 overlapping pairs");
  // Two Stay messages per pair and step: one to each side.
  state.counters["messages"] =
      benchmark::Counter(static_cast<double>(total() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TriggerStep1000Pairs)->Unit(benchmark::kMicrosecond);

// The same, with every tool moving a little each step, so every pair is
// worked out again.
void BM_TriggerStep1000PairsMoving(benchmark::State& state) {
  PairScene scene;
  PhysicsWorld& physics = scene.host.engine().physics();
  physics.Step(0.02f);
  bench::AllocScope allocs(state);
  BulletAllocScope btAllocs(state);
  float phase = 0;
  for (auto _ : state) {
    phase += 0.1f;
    Vector3 wobble{0, 0.2f * std::sin(phase), 0};
    for (Transform* t : scene.tools) t->Translate(wobble * 0.1f, Space::World);
    physics.Step(0.02f);
  }
  allocs.Report();
  btAllocs.Report();
  if (physics.overlappingPairCount() != 1000) state.SkipWithError("expected 1000 overlapping pairs");
}
BENCHMARK(BM_TriggerStep1000PairsMoving)->Unit(benchmark::kMicrosecond);

// 1,000 rays from the canal's centre line out to its wall, as the spider's
// guide and the flakes cast them.
void BM_Raycast1000(benchmark::State& state) {
  btAlignedAllocSetCustom(CountingAlloc, CountingFree);
  TestHost host;
  std::vector<Vector3> path;
  std::vector<float> radii;
  for (int i = 0; i <= 40; ++i) {
    float z = static_cast<float>(i) * 0.25f;
    path.push_back({0.3f * std::sin(z * 0.5f), 0.2f * std::cos(z * 0.3f), z});  // a gently winding canal
    radii.push_back(1.0f + 0.2f * std::sin(z));
  }
  auto tube = MeshBuilder::Tube(path, radii, 64, true);
  auto& canal = GameObject::Create("Canal");
  canal.AddComponent<MeshCollider>().sharedMesh = tube;
  std::vector<Ray> rays;
  for (int i = 0; i < 1000; ++i) {
    float a = static_cast<float>(i) * 2.399963f;  // golden angle
    float z = 0.5f + 9.0f * static_cast<float>(i) / 1000.0f;
    rays.emplace_back(Vector3(0, 0, z), Vector3(std::cos(a), std::sin(a), 0.2f * std::sin(a * 3)));
  }
  RaycastHit hit;
  Physics::Raycast(rays[0], hit, 10.0f);
  bench::AllocScope allocs(state);
  BulletAllocScope btAllocs(state);
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Ray& r : rays) hits += Physics::Raycast(r, hit, 10.0f) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  allocs.Report();
  btAllocs.Report();
  state.counters["triangles"] = static_cast<double>(tube->triangleCount());
  state.counters["hits"] = hits;
  if (hits != 1000) state.SkipWithError("every ray should hit the canal wall");
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

}  // namespace
