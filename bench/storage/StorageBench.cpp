// One SaveEncryptedInt into a store of 500 entries, beside the floor: writing
// the same bytes with the same flush, rename and directory sync. The store's
// own work (encrypting the key and value, serialising and encrypting the
// store) should keep a save within 1.5 times the floor.
//
// Saves go through the background writer, so what the game's frame pays is
// the time the caller is held: the *Caller* benchmarks measure it before
// (every save writing and syncing the file itself) and after (a snapshot
// handed to the writer), per save and for a whole stage clear's saves, with
// the p50, p99 and max of the single calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/AllocCounter.h"
#include "engine/app/FileWriter.h"
#include "engine/app/Files.h"
#include "engine/core/Log.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/storage/Enc.h"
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
  [[nodiscard]] const std::string& dir() const { return dir_; }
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
  Prefs::Flush();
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
    benchmark::DoNotOptimize(Prefs::Flush());  // the whole save, disk included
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

// ---- What the caller is held for -----------------------------------------

using Tidekit::Storage::KeyValueStore;
using Tidekit::Storage::ObjectStorage;
using BenchClock = std::chrono::steady_clock;

/// Single-call times in microseconds, reported as p50, p99 and max.
class CallTimes {
 public:
  template <class Fn>
  void Time(Fn&& fn) {
    auto t0 = BenchClock::now();
    fn();
    micros_.push_back(std::chrono::duration<double, std::micro>(BenchClock::now() - t0).count());
  }
  void Report(benchmark::State& state) {
    if (micros_.empty()) return;
    std::sort(micros_.begin(), micros_.end());
    auto at = [&](double q) { return micros_[std::min(micros_.size() - 1, static_cast<size_t>(q * micros_.size()))]; };
    state.counters["p50Us"] = at(0.50);
    state.counters["p99Us"] = at(0.99);
    state.counters["maxUs"] = micros_.back();
  }

 private:
  std::vector<double> micros_;
};

/// The store as it saved before the writer: a store of the same file
/// without a writer, so every save encrypts and writes the file itself.
KeyValueStore SynchronousStore(const StoreFixture& fixture) {
  KeyValueStore store(std::string(Prefs::StoreName), ObjectStorage("ObjectStorage", [d = fixture.dir()] { return d; }));
  store.Load();
  return store;
}

/// One SaveEncryptedInt's caller time, writing the file itself.
void BM_CallerSaveSynchronous500(benchmark::State& state) {
  StoreFixture fixture(500);
  KeyValueStore store = SynchronousStore(fixture);
  const auto& enc = Prefs::enc();
  const std::string key = enc.EncryptString("Stage");
  int stage = 1;
  CallTimes times;
  for (auto _ : state)
    times.Time([&] { store.Set(key, std::string_view(enc.EncryptString(std::to_string(++stage)))); });
  times.Report(state);
}
BENCHMARK(BM_CallerSaveSynchronous500)->Unit(benchmark::kMicrosecond);

/// The same save through the writer: the snapshot is handed over; the
/// encryption and the disk are the writer thread's.
void BM_CallerSaveDeferred500(benchmark::State& state) {
  StoreFixture fixture(500);
  auto& writer = engine::files::FileWriter::Shared();
  const auto before = writer.stats();
  int stage = 1;
  CallTimes times;
  for (auto _ : state) times.Time([&] { benchmark::DoNotOptimize(Prefs::SaveEncryptedInt("Stage", ++stage)); });
  Prefs::Flush();
  times.Report(state);
  const auto after = writer.stats();
  state.counters["diskWrites"] =
      benchmark::Counter(static_cast<double>(after.written - before.written), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CallerSaveDeferred500)->Unit(benchmark::kMicrosecond);

/// The parts of a save: the snapshot (serialising the entries) stays on the
/// caller's thread, the store's encryption moves to the writer.
void BM_SnapshotSerialize500(benchmark::State& state) {
  StoreFixture fixture(500);
  const auto entries = Prefs::Store().Entries();
  for (auto _ : state) benchmark::DoNotOptimize(KeyValueStore::Serialize(entries));
}
BENCHMARK(BM_SnapshotSerialize500)->Unit(benchmark::kMicrosecond);

void BM_SnapshotEncrypt500(benchmark::State& state) {
  StoreFixture fixture(500);
  const std::string json = KeyValueStore::Serialize(Prefs::Store().Entries());
  const auto& enc = Prefs::Store().storage().enc();
  for (auto _ : state) benchmark::DoNotOptimize(enc.EncryptString(json));
  state.counters["jsonBytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_SnapshotEncrypt500)->Unit(benchmark::kMicrosecond);

/// A stage clear's saves as the clear makes them: the stage records, the
/// play count, the analytics event log, the stage number, then the coins
/// counted in three steps by the clear screen.
template <class SetRecord, class SetInt>
void ClearSequence(int n, SetRecord&& setRecord, SetInt&& setInt) {
  setRecord("StageScoreData",
            "{\"LastPlayedStage\":" + std::to_string(n) + ",\"BestStage\":" + std::to_string(n) + "}");
  setRecord("UserData", "{\"TotalPlayCount\":" + std::to_string(n) + "}");
  setRecord("AnalyticsManagerEventLog", "{\"events\":[\"end_stage\",\"clear_" + std::to_string(n) + "\"]}");
  setInt("StageNum", n + 1);
}

void BM_CallerClearSynchronous(benchmark::State& state) {
  StoreFixture fixture(200);
  KeyValueStore store = SynchronousStore(fixture);
  const auto& enc = Prefs::enc();
  auto setText = [&](const std::string& k, const std::string& v) {
    store.Set(enc.EncryptString(k), std::string_view(enc.EncryptString(v)));
  };
  auto setInt = [&](const std::string& k, int v) { setText(k, std::to_string(v)); };
  int n = 1;
  CallTimes times;
  for (auto _ : state) {
    times.Time([&] {
      ClearSequence(++n, setText, setInt);  // each a save of its own
      for (int step = 1; step <= 3; ++step) setInt("CoinNum", n * 10 + step);
    });
  }
  times.Report(state);
}
BENCHMARK(BM_CallerClearSynchronous)->Unit(benchmark::kMicrosecond);

void BM_CallerClearDeferred(benchmark::State& state) {
  StoreFixture fixture(200);
  auto& writer = engine::files::FileWriter::Shared();
  const auto before = writer.stats();
  auto setText = [](const std::string& k, const std::string& v) { Prefs::SaveEncryptedString(k, v); };
  auto setInt = [](const std::string& k, int v) { Prefs::SaveEncryptedInt(k, v); };
  int n = 1;
  CallTimes times;
  for (auto _ : state) {
    times.Time([&] {
      Prefs::SetMultiKeysScope([&] { ClearSequence(++n, setText, setInt); });  // one save
      for (int step = 1; step <= 3; ++step) setInt("CoinNum", n * 10 + step);
    });
  }
  Prefs::Flush();
  times.Report(state);
  const auto after = writer.stats();
  state.counters["handed"] =
      benchmark::Counter(static_cast<double>(after.handed - before.handed), benchmark::Counter::kAvgIterations);
  state.counters["diskWrites"] =
      benchmark::Counter(static_cast<double>(after.written - before.written), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CallerClearDeferred)->Unit(benchmark::kMicrosecond);

}  // namespace
