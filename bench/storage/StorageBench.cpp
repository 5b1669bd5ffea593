// One SaveEncryptedInt into a store of 500 entries, beside the floor: writing
// the same bytes with the same flush, rename and directory sync. The store's
// own work (encrypting the key and value, serialising and encrypting the
// store) should keep a save within 1.5 times the floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "common/AllocCounter.h"
#include "engine/app/Files.h"
#include "engine/core/Log.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/storage/EncryptedPrefs.h"
#include "sdk/storage/KeyValueStore.h"
#include "sdk/storage/ObjectStorage.h"

namespace {

using Prefs = Tidekit::IOUtility::EncryptedPrefs;

/// A data directory holding a store of `entries` saved values.
class StoreFixture {
 public:
  explicit StoreFixture(int entries) {
    engine::Log::UseConsole(false);
    Tidekit::ProcessStatics::ResetAll();
    dir_ = (std::filesystem::temp_directory_path() / "velmora-storage-bench").string();
    std::filesystem::remove_all(dir_);
    Tidekit::Storage::ObjectStorage::SetDefaultDataPath(dir_);
    Prefs::SetMultiKeysScope([&] {
      for (int i = 0; i < entries - 1; ++i)
        Prefs::SetEncryptedString("Record" + std::to_string(i), "{\"count\":" + std::to_string(i * 37) + "}");
      Prefs::SetEncryptedInt("Stage", 1);
    });
    path_ = Prefs::Store().storage().PathOf(std::string(Prefs::StoreName));
  }
  ~StoreFixture() {
    Tidekit::ProcessStatics::ResetAll();
    std::filesystem::remove_all(dir_);
    engine::Log::UseConsole(true);
  }
  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] std::string bytes() const { return *engine::files::ReadFile(path_); }

 private:
  std::string dir_;
  std::string path_;
};

void BM_SaveEncryptedInt500(benchmark::State& state) {
  StoreFixture store(500);
  int stage = 1;
  bench::AllocScope allocs(state);
  for (auto _ : state) benchmark::DoNotOptimize(Prefs::SaveEncryptedInt("Stage", ++stage));
  allocs.Report();
  state.counters["fileBytes"] = static_cast<double>(store.bytes().size());
}
BENCHMARK(BM_SaveEncryptedInt500)->Unit(benchmark::kMicrosecond);

void BM_AtomicWriteFloor500(benchmark::State& state) {
  StoreFixture store(500);
  const std::string bytes = store.bytes();
  for (auto _ : state) benchmark::DoNotOptimize(engine::files::WriteFileAtomic(store.path(), bytes));
  state.counters["fileBytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_AtomicWriteFloor500)->Unit(benchmark::kMicrosecond);

// Both in alternation, so the disk's moods fall on both alike; "ratio" is
// save time over floor time.
void BM_SaveOverFloor500(benchmark::State& state) {
  StoreFixture store(500);
  int stage = 1;
  double saveSeconds = 0;
  double floorSeconds = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(Prefs::SaveEncryptedInt("Stage", ++stage));
    auto t1 = Clock::now();
    const std::string bytes = store.bytes();
    auto t2 = Clock::now();
    benchmark::DoNotOptimize(engine::files::WriteFileAtomic(store.path(), bytes));
    auto t3 = Clock::now();
    saveSeconds += std::chrono::duration<double>(t1 - t0).count();
    floorSeconds += std::chrono::duration<double>(t3 - t2).count();
  }
  state.counters["ratio"] = floorSeconds > 0 ? saveSeconds / floorSeconds : 0;
  state.counters["saveUs"] = benchmark::Counter(saveSeconds * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["floorUs"] = benchmark::Counter(floorSeconds * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SaveOverFloor500)->Unit(benchmark::kMicrosecond);

}  // namespace
