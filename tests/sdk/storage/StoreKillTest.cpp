// A child process saves the encrypted store in a loop and is killed at a
// random moment, hundreds of times over the same data directory. After every
// kill the store must read back whole: the content of the last save the
// child reported, or of the one it was making, never a mix and never a file
// that fails to decode. Saves go to the background writer; the child reports
// a save once Flush has put it on disk. A second child flushes only every
// few saves: what it did not flush may be lost, never what it did.
//
// The child is this test binary run again with VELMORA_STORE_KILL_DIR set;
// it runs before the tests start and never returns.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "sdk/storage/Enc.h"
#include "sdk/storage/EncryptedPrefs.h"
#include "sdk/storage/KeyValueStore.h"
#include "sdk/storage/ObjectStorage.h"

namespace {

using Prefs = Tidekit::IOUtility::EncryptedPrefs;
using Tidekit::Storage::KeyValueStore;
using Tidekit::Storage::ObjectStorage;

constexpr int kEntries = 120;

std::string EntryValue(int generation, int i) {
  return "generation " + std::to_string(generation) + " entry " + std::to_string(i) + " of the saved progress";
}

/// The generation the store holds, -1 when its entries disagree.
int ConsistentGeneration(const std::function<std::string(const std::string&)>& load) {
  std::string g = load("Generation");
  if (g.empty()) return 0;
  int generation = std::stoi(g);
  for (int i = 0; i < kEntries; ++i)
    if (load("Entry" + std::to_string(i)) != EntryValue(generation, i)) return -1;
  return generation;
}

[[noreturn]] void ChildMain(const std::string& dir, int reportFd, int flushEvery) {
  engine::Log::UseConsole(false);
  ObjectStorage::SetDefaultDataPath(dir);
  int generation = ConsistentGeneration([](const std::string& k) { return Prefs::LoadEncryptedString(k, ""); });
  if (generation < 0 || Prefs::Store().lastLoad() == ObjectStorage::ReadStatus::SetAside) _exit(3);
  pid_t parent = getppid();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int ready = -1;
  (void)!write(reportFd, &ready, sizeof ready);
  while (getppid() == parent && std::chrono::steady_clock::now() < deadline) {
    ++generation;
    Prefs::SetMultiKeysScope([&] {
      Prefs::SetEncryptedInt("Generation", generation);
      for (int i = 0; i < kEntries; ++i)
        Prefs::SetEncryptedString("Entry" + std::to_string(i), EntryValue(generation, i));
    });
    if (Prefs::Store().isDirty()) _exit(4);
    if (generation % flushEvery != 0) continue;
    if (!Prefs::Flush()) _exit(5);
    (void)!write(reportFd, &generation, sizeof generation);
  }
  _exit(0);
}

const bool kRanAsChild = [] {
  const char* dir = std::getenv("VELMORA_STORE_KILL_DIR");
  const char* fd = std::getenv("VELMORA_STORE_KILL_FD");
  const char* every = std::getenv("VELMORA_STORE_KILL_FLUSH_EVERY");
  if (dir && fd) ChildMain(dir, std::atoi(fd), every ? std::max(1, std::atoi(every)) : 1);
  return false;
}();

struct Round {
  bool sawReady = false;
  int lastReported = -1;
};

Round KillOneChild(const std::string& dir, std::mt19937& rng, int flushEvery = 1) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setenv("VELMORA_STORE_KILL_DIR", dir.c_str(), 1);
    setenv("VELMORA_STORE_KILL_FD", std::to_string(fds[1]).c_str(), 1);
    setenv("VELMORA_STORE_KILL_FLUSH_EVERY", std::to_string(flushEvery).c_str(), 1);
    execl("/proc/self/exe", "store-kill-child", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  Round round;
  // Wait until the child has loaded the store, then let it save for a
  // random while (sometimes not at all) and kill it.
  int value = 0;
  if (read(fds[0], &value, sizeof value) == sizeof value && value == -1) round.sawReady = true;
  std::uniform_int_distribution<int> micros(0, 30000);
  std::this_thread::sleep_for(std::chrono::microseconds(micros(rng)));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  while (read(fds[0], &value, sizeof value) == sizeof value) round.lastReported = value;
  close(fds[0]);
  EXPECT_TRUE(WIFSIGNALED(status)) << "child ended on its own with " << WEXITSTATUS(status);
  return round;
}

// Both loops: a data directory of their own, children killed over it, and
// after each kill the store read back as the next run reads it.
class StoreKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(kRanAsChild);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  static std::string KillDir(const std::string& test) {
    const std::string leaf = "velmora-kill-" + test + "-" + std::to_string(getpid());
    return (std::filesystem::temp_directory_path() / leaf).string();
  }

  /// VELMORA_KILL_ROUNDS kills in all (300 unless set), shared by `share` loops.
  static int Rounds(int share) {
    const char* roundsEnv = std::getenv("VELMORA_KILL_ROUNDS");
    return std::max(1, (roundsEnv ? std::atoi(roundsEnv) : 300) / share);
  }

  /// Starts a child, kills it, and reads the generation the store holds;
  /// fails when the child did not start or the store is set aside or mixed.
  void KillAndReadBack(int r, std::mt19937& rng, int flushEvery, Round& round, int& generation) {
    round = KillOneChild(dir, rng, flushEvery);
    ASSERT_TRUE(round.sawReady) << "round " << r << ": the child did not start (store unreadable?)";
    KeyValueStore store(std::string(Prefs::StoreName), storage);
    store.Load();
    ASSERT_NE(store.lastLoad(), ObjectStorage::ReadStatus::SetAside) << "round " << r;
    generation = ConsistentGeneration([&](const std::string& k) {
      const std::string* v = store.Find(Prefs::enc().EncryptString(k));
      return v ? Prefs::enc().DecryptString(*v).value_or("?") : std::string();
    });
    ASSERT_GE(generation, 0) << "round " << r << ": a mix of two saves";
  }

  const std::string dir = KillDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  ObjectStorage storage{"ObjectStorage", [d = dir] { return d; }};
};

TEST_F(StoreKillTest, KilledWhileSavingTheStoreReadsBackOldOrNew) {
  const int rounds = Rounds(1);
  std::mt19937 rng(20260101);
  int confirmed = 0;  // the last generation known to be saved
  int roundsThatSaved = 0, newerThanReported = 0, totalSaves = 0;
  for (int r = 0; r < rounds; ++r) {
    Round round;
    int generation = 0;
    ASSERT_NO_FATAL_FAILURE(KillAndReadBack(r, rng, 1, round, generation));
    int reported = std::max(confirmed, round.lastReported);
    ASSERT_TRUE(generation == reported || generation == reported + 1)
        << "round " << r << ": store holds " << generation << ", last finished save " << reported;
    if (generation == reported + 1) ++newerThanReported;
    if (generation > confirmed) ++roundsThatSaved;
    totalSaves += generation - confirmed;
    confirmed = generation;
  }
  // Temporary files of cut-off writes are swept when the store loads.
  int temporaries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir + "/ObjectStorage"))
    if (e.path().filename().string().find(".tmp.") != std::string::npos) ++temporaries;
  EXPECT_LE(temporaries, 1);

  std::printf(
      "store kill test: %d kills inside the save loop, %d rounds finished at least one save, %d saves in all, "
      "%d kills between the rename and the report\n",
      rounds, roundsThatSaved, totalSaves, newerThanReported);
  RecordProperty("kills", rounds);
  RecordProperty("roundsThatSaved", roundsThatSaved);
  RecordProperty("saves", totalSaves);
  // Enough saves that the kills fall on every phase of a write.
  EXPECT_GT(totalSaves, rounds / 2);
}

TEST_F(StoreKillTest, KilledBetweenFlushesLosesNothingThatWasFlushed) {
  const int rounds = Rounds(3);
  constexpr int kFlushEvery = 5;
  std::mt19937 rng(20260202);
  int flushed = 0;  // the last generation reported on disk
  int unflushedKept = 0;
  for (int r = 0; r < rounds; ++r) {
    Round round;
    int generation = 0;
    ASSERT_NO_FATAL_FAILURE(KillAndReadBack(r, rng, kFlushEvery, round, generation));
    flushed = std::max(flushed, round.lastReported);
    ASSERT_GE(generation, flushed) << "round " << r << ": a flushed save was lost";
    if (generation % kFlushEvery != 0) ++unflushedKept;
    // The next child starts from what is on disk.
    flushed = generation;
  }
  std::printf("store kill test (flush every %d saves): %d kills, %d left a save newer than its last flush\n",
              kFlushEvery, rounds, unflushedKept);
}

}  // namespace
