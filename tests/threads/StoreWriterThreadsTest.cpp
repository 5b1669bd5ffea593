// The encrypted store saving through the background writer: a save returns
// before the disk is touched, a burst of saves is written once with its last
// state, Flush and the app's suspend and quit put what was saved on disk,
// and a disk that refuses the write is reported as a failure. Run under
// ThreadSanitizer too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/FileWriter.h"
#include "engine/app/Files.h"
#include "engine/app/PlayerPrefs.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/storage/Enc.h"
#include "sdk/storage/EncryptedPrefs.h"
#include "sdk/storage/KeyValueStore.h"
#include "sdk/storage/ObjectStorage.h"
#include "sdk/storage/StorageNotice.h"
#include "tests/sdk/storage/SampleStoreFixture.h"
#include "threads/HeldWrite.h"

namespace {

// "name" followed by a number, built by appending: g++ 12 at -O3 misreads
// `"literal" + std::to_string(n)` after inlining and warns of a memcpy with
// an impossible bound.
std::string StoreWriterNumbered(std::string_view prefix, long long n) {
  std::string text(prefix);
  text += std::to_string(n);
  return text;
}

namespace fs = std::filesystem;
using engine::files::FileWriter;
using Prefs = Tidekit::IOUtility::EncryptedPrefs;
using Tidekit::Storage::KeyValueStore;
using Tidekit::Storage::ObjectStorage;
using velmora_test::HeldWrite;
using velmora_test::ThreadGate;

class StoreWriterThreadsTest : public velmora_test::SampleStoreFixture {};

/// Every write handed to the shared writer has ended.
bool StoreWriterSharedIdle() {
  const auto s = FileWriter::Shared().stats();
  return s.handed == s.written + s.failed + s.coalesced;
}

TEST_F(StoreWriterThreadsTest, SavesReturnBeforeTheDiskAndABurstIsWrittenOnceWithItsLastState) {
  FileWriter writer;
  ThreadGate gate;
  writer.Write(dataDir + "/held", HeldWrite(gate, "held"));
  gate.WaitUntilHeld();

  KeyValueStore s("Sample", storage, &writer);
  for (int i = 1; i <= 10; ++i) s.Set("coins", i * 100);  // AutoSave: ten saves
  s.SetMultiKeysScope([&] {
    s.Set("stage", 4);
    s.Set("coins", 1500);
  });
  // All eleven saves returned with the writer's thread held: none waited for the disk.
  EXPECT_FALSE(s.isDirty());
  EXPECT_EQ(writer.stats().written, 0u);
  EXPECT_FALSE(fs::exists(file));

  gate.Open();
  EXPECT_TRUE(s.Flush());
  const auto stats = writer.stats();
  EXPECT_EQ(stats.written, 2u) << "the held write and one write of the store";
  EXPECT_EQ(stats.coalesced, 10u);
  KeyValueStore r = Fresh();
  EXPECT_EQ(r.GetInt("coins"), 1500);
  EXPECT_EQ(r.GetInt("stage"), 4);
}

TEST_F(StoreWriterThreadsTest, EverySnapshotOnDiskIsAWholeStateInTheOrderSaved) {
  // The writer encrypts each snapshot on its own thread while the store
  // changes on this one: every file it leaves reads as one state, never a
  // mix, and the states follow the saves' order.
  FileWriter writer;
  KeyValueStore s("Sample", storage, &writer);
  int lastSeen = 0;
  for (int generation = 1; generation <= 60; ++generation) {
    s.SetMultiKeysScope([&] {
      for (int i = 0; i < 20; ++i) s.Set(StoreWriterNumbered("e", i), generation);
    });
    if (generation % 7 == 0) {
      ASSERT_TRUE(s.Flush());
    }
    KeyValueStore probe("Sample", storage);  // reads what is on disk now
    probe.Load();
    if (probe.Count() == 0) continue;
    const int seen = probe.GetInt("e0");
    for (int i = 1; i < 20; ++i) ASSERT_EQ(probe.GetInt(StoreWriterNumbered("e", i)), seen) << "a torn snapshot";
    ASSERT_GE(seen, lastSeen) << "an older snapshot landed after a newer one";
    if (generation % 7 == 0) {
      ASSERT_EQ(seen, generation) << "Flush left the newest save off the disk";
    }
    lastSeen = seen;
  }
  ASSERT_TRUE(s.Flush());
  EXPECT_EQ(Fresh().GetInt("e19"), 60);
}

TEST_F(StoreWriterThreadsTest, ADiskThatRefusesTheWriteIsReportedAsAFailure) {
  FileWriter writer;
  KeyValueStore s("Sample", storage, &writer);
  s.Set("a", 1);
  ASSERT_TRUE(s.Flush());
  // A directory where the file should be makes the rename fail.
  fs::remove(file);
  fs::create_directories(file + "/blocker");
  const long failedBefore = ObjectStorage::FailedSaves();
  s.Set("a", 2);
  EXPECT_FALSE(s.Flush());
  EXPECT_TRUE(s.isDirty()) << "what did not reach the disk is unsaved";
  EXPECT_FALSE(s.Save()) << "the next save knows the disk refuses";
  EXPECT_FALSE(s.Flush());
  EXPECT_GE(ObjectStorage::FailedSaves() - failedBefore, 2);
  // Told once, on the main thread, with the banner.
  EXPECT_EQ(sdk->log().CountContaining("ObjectStorage: Key:Sample was not saved"), 1);
  auto* notice = Tidekit::Storage::StorageNotice::Find();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->Showing());

  fs::remove_all(file);
  EXPECT_TRUE(s.Flush()) << "once the disk takes writes again the unsaved state is written";
  EXPECT_FALSE(s.isDirty());
  EXPECT_EQ(Fresh().GetInt("a"), 2);
}

TEST_F(StoreWriterThreadsTest, TheEncryptedPrefsSaveThroughTheSharedWriterAndFlush) {
  const std::string storeFile = dataDir + "/ObjectStorage/PlayerPrefsKVS";
  ThreadGate gate;
  FileWriter::Shared().Write(dataDir + "/held", HeldWrite(gate, "held"));
  gate.WaitUntilHeld();
  EXPECT_TRUE(Prefs::SaveEncryptedInt("Stage", 12));
  sdk->engine().prefs().SetInt("Mute", 1);
  EXPECT_FALSE(fs::exists(storeFile)) << "the save did not wait for the disk";
  gate.Open();
  EXPECT_TRUE(Prefs::Flush());
  EXPECT_TRUE(fs::exists(storeFile));
  KeyValueStore onDisk(std::string(Prefs::StoreName), ObjectStorage("ObjectStorage", [d = dataDir] { return d; }));
  onDisk.Load();
  const std::string* stage = onDisk.Find(Prefs::enc().EncryptString("Stage"));
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(Prefs::enc().DecryptString(*stage), std::string("12"));
  EXPECT_EQ(engine::PlayerPrefs(dataDir + "/PlayerPrefs.json").GetInt("Mute"), 1);
}

TEST(StoreWriterLifecycleThreadsTest, SuspendAndQuitPutWhatWasSavedOnDisk) {
  struct Case {
    const char* name;
    void (*lifecycle)(engine::Application&);
  };
  const Case cases[] = {
      {"suspend", [](engine::Application& app) { app.Suspend(); }},
      {"quit", [](engine::Application& app) { app.Quit(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tidekit::testing::SdkTestHost sdk;
    engine::Application& app = sdk->engine().application();
    ThreadGate gate;
    FileWriter::Shared().Write(sdk->dataDir() + "/held", HeldWrite(gate, "held"));
    gate.WaitUntilHeld();
    Prefs::SaveEncryptedInt("Stage", 3);
    sdk->engine().prefs().SetString("LocalizationManager.SelectedLanguage", "French");
    // The writer's thread goes on only once the app is on its way out;
    // the saves must still be on disk when the call returns.
    app.AddLifecycleListener([&](const engine::LifecycleEvent&) { gate.Open(); });
    c.lifecycle(app);
    EXPECT_TRUE(StoreWriterSharedIdle());
  }
}

}  // namespace
