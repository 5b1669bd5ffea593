// The scene reload between stages: one load of the shipped game scene (the
// old scene torn down, the new one built, as the frame of a stage change
// does it), with the heap allocations it makes.
#include <benchmark/benchmark.h>

#include "common/AllocCounter.h"
#include "engine/core/TestHost.h"
#include "game/scene/GameScene.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace {

void GameSceneReloadAt(benchmark::State& state, int stageNum) {
  Tidekit::ProcessStatics::ResetAll();
  engine::TestHost host(engine::TestHost::Options{});
  Tidekit::MainThreadActionContainer::EnsureStarted();
  Tidekit::IOUtility::EncryptedPrefs::SaveEncryptedInt("StageNum", stageNum);
  Velmora::GameScene::Register(host.engine());
  // The first load builds the run's meshes and parses its tables; a reload
  // finds them.
  host.engine().scenes().LoadSceneNow(Velmora::GameScene::SceneName);
  host.Step();
  bench::AllocScope allocs(state);
  for (auto _ : state) host.engine().scenes().LoadSceneNow(Velmora::GameScene::SceneName);
  allocs.Report();
  host.engine().Shutdown();
}

// Stage 1, and a stage of the densest groups of the tables.
void BM_GameSceneReloadFirstStage(benchmark::State& state) { GameSceneReloadAt(state, 0); }
void BM_GameSceneReloadStage60(benchmark::State& state) { GameSceneReloadAt(state, 59); }

BENCHMARK(BM_GameSceneReloadFirstStage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSceneReloadStage60)->Unit(benchmark::kMillisecond);

}  // namespace
