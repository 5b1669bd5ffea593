// The background file writer: writes land in the order handed over, a burst
// of writes of one file costs one write and leaves the last, Flush waits for
// everything handed before it, reads see the process's own queued writes,
// and a write error reaches the caller. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/FileWriter.h"
#include "engine/app/Files.h"
#include "threads/HeldWrite.h"

namespace {

// "name" followed by a number, built by appending: g++ 12 at -O3 misreads
// `"literal" + std::to_string(n)` after inlining and warns of a memcpy with
// an impossible bound.
std::string FileWriterNumbered(std::string_view prefix, long long n) {
  std::string text(prefix);
  text += std::to_string(n);
  return text;
}

namespace fs = std::filesystem;
using engine::files::FileWriter;
using velmora_test::HeldWrite;
using velmora_test::ThreadGate;

class FileWriterThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "velmora-writer-XXXXXX").string();
    dir = mkdtemp(templ.data());
  }
  void TearDown() override {
    FileWriter::Shared().Flush();
    fs::remove_all(dir);
  }
  [[nodiscard]] std::string Path(const std::string& name) const { return dir + "/" + name; }

  std::string dir;
};

TEST_F(FileWriterThreadsTest, WritesLandInOrderAndABurstOfOneFileLeavesItsLast) {
  FileWriter writer;
  ThreadGate gate;
  std::mutex mutex;
  std::vector<std::string> ended;  // the order in which writes ended
  auto note = [&](std::string what) {
    return [&, what](bool ok, const std::string&) {
      std::lock_guard lock(mutex);
      ended.push_back(what + (ok ? "" : " failed"));
    };
  };
  writer.Write(Path("a"), HeldWrite(gate, "a1"), note("a1"));
  gate.WaitUntilHeld();  // a1 is being written; the rest queue behind it
  writer.Write(Path("a"), std::string("a2"), note("a2"));
  writer.Write(Path("a"), std::string("a3"), note("a3"));
  writer.Write(Path("b"), std::string("b1"), note("b1"));
  writer.Write(Path("a"), std::string("a4"), note("a4"));
  EXPECT_FALSE(engine::files::Exists(Path("b"))) << "nothing behind the held write has landed";
  gate.Open();
  writer.Flush();

  // a2 gave way to a3 (the same file, next in the queue); a4 did not merge
  // into them across b1, so b1 is never on disk beside an a newer than a3.
  EXPECT_EQ(ended, (std::vector<std::string>{"a1", "a2", "a3", "b1", "a4"}));
  EXPECT_EQ(writer.stats().coalesced, 1u);
  EXPECT_EQ(writer.stats().written, 4u);
  EXPECT_EQ(engine::files::ReadFile(Path("a")), std::string("a4"));
  EXPECT_EQ(engine::files::ReadFile(Path("b")), std::string("b1"));
}

TEST_F(FileWriterThreadsTest, FlushWaitsForWhatWasHandedBeforeIt) {
  FileWriter writer;
  ThreadGate gate;
  writer.Write(Path("held"), HeldWrite(gate, "held"));
  gate.WaitUntilHeld();
  for (int i = 0; i < 20; ++i) writer.Write(Path(FileWriterNumbered("f", i)), FileWriterNumbered("content ", i));
  std::thread opener([&] { gate.Open(); });
  writer.Flush();
  opener.join();
  const auto stats = writer.stats();
  EXPECT_EQ(stats.written, 21u);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(engine::files::ReadFile(Path(FileWriterNumbered("f", i))), FileWriterNumbered("content ", i));
}

TEST_F(FileWriterThreadsTest, TheProcessReadsAndReplacesFilesAsItLastHandedThemOver) {
  // Through the shared writer, which ReadFile, Exists and WriteFileAtomic wait for.
  FileWriter& writer = FileWriter::Shared();
  for (int i = 0; i < 200; ++i) {
    const std::string path = Path(FileWriterNumbered("r", i % 3));
    const std::string text = std::string(static_cast<size_t>(1000 + i), 'x') + std::to_string(i);
    writer.Write(path, text);
    ASSERT_EQ(engine::files::ReadFile(path), text) << "round " << i;
  }
  writer.Write(Path("new"), std::string("queued"));
  EXPECT_TRUE(engine::files::Exists(Path("new")));
  // A direct write after a queued one is the one that stays.
  writer.Write(Path("both"), std::string("queued"));
  ASSERT_TRUE(engine::files::WriteFileAtomic(Path("both"), "direct"));
  writer.Flush();
  EXPECT_EQ(engine::files::ReadFile(Path("both")), std::string("direct"));
  // No temporary file is left beside the files.
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();
}

TEST_F(FileWriterThreadsTest, AWriteThatFailsIsToldNotTakenForDone) {
  struct Case {
    const char* name;
    std::function<uint64_t(FileWriter&, std::function<void(bool, const std::string&)>)> write;
  };
  // A regular file where the directory should be: neither the temporary
  // file nor the directory can be made.
  ASSERT_TRUE(engine::files::WriteFileAtomic(Path("blocker"), "a file"));
  const std::vector<Case> cases = {
      {"the disk refuses",
       [&](FileWriter& w, auto done) { return w.Write(Path("blocker/x"), std::string("b"), done); }},
      {"the bytes cannot be made",
       [&](FileWriter& w, auto done) {
         return w.Write(
             Path("y"),
             [](std::string&, std::string& why) {
               why = "no key";
               return false;
             },
             done);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileWriter writer;
    bool told = false, ok = true;
    std::string error;
    c.write(writer, [&](bool success, const std::string& why) {
      told = true;
      ok = success;
      error = why;
    });
    writer.Flush();
    EXPECT_TRUE(told);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(writer.stats().failed, 1u);
    EXPECT_EQ(writer.stats().written, 0u);
  }
  EXPECT_FALSE(engine::files::Exists(Path("y")));
}

TEST_F(FileWriterThreadsTest, StoppingWritesEverythingQueuedAndLaterWritesRunAtOnce) {
  {
    FileWriter writer;
    ThreadGate gate;
    writer.Write(Path("held"), HeldWrite(gate, "held"));
    gate.WaitUntilHeld();
    for (int i = 0; i < 10; ++i) writer.Write(Path(FileWriterNumbered("s", i)), std::to_string(i));
    gate.Open();
    writer.Stop();
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(engine::files::ReadFile(Path(FileWriterNumbered("s", i))), std::to_string(i));
    bool done = false;
    writer.Write(Path("late"), std::string("late"), [&](bool ok, const std::string&) { done = ok; });
    EXPECT_TRUE(done) << "a write after the stop runs on the caller's thread";
    EXPECT_EQ(engine::files::ReadFile(Path("late")), std::string("late"));
  }
  {
    FileWriter writer;
    for (int i = 0; i < 10; ++i) writer.Write(Path(FileWriterNumbered("d", i)), std::to_string(i));
  }  // the destructor writes what was queued
  for (int i = 0; i < 10; ++i) EXPECT_EQ(engine::files::ReadFile(Path(FileWriterNumbered("d", i))), std::to_string(i));
}

TEST_F(FileWriterThreadsTest, ManyThreadsHandingOverKeepEachThreadsOrder) {
  FileWriter writer;
  constexpr int kThreads = 4;
  constexpr int kWrites = 100;
  std::mutex mutex;
  std::vector<std::vector<int>> endedByThread(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kWrites; ++i)
        writer.Write(Path(FileWriterNumbered("t", t)), std::to_string(i), [&, t, i](bool ok, const std::string&) {
          std::lock_guard lock(mutex);
          if (ok) endedByThread[t].push_back(i);
        });
    });
  }
  for (auto& th : threads) th.join();
  writer.Flush();
  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE(t);
    EXPECT_TRUE(std::is_sorted(endedByThread[t].begin(), endedByThread[t].end()));
    EXPECT_EQ(endedByThread[t].size(), static_cast<size_t>(kWrites)) << "every write is told, merged or not";
    EXPECT_EQ(engine::files::ReadFile(Path(FileWriterNumbered("t", t))), std::to_string(kWrites - 1));
  }
}

}  // namespace
