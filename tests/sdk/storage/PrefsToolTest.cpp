/*
 * Runs the preferences command-line tool inside the test process, with string streams for its
 * output, and checks exit codes and messages. The encrypted preferences API fills and reads the
 * same store, and process statics are reset in between so that tool and game do not share cached
 * entries. Exit code 0 is success, 1 a missing entry or a store that cannot be read or written,
 * and 2 a bad command line.
 */
#include "sdk/storage/PrefsTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/app/Files.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/storage/EncryptedPrefs.h"
#include "sdk/storage/KeyValueStore.h"

namespace {

using Prefs = Tidekit::IOUtility::EncryptedPrefs;

struct ToolRun {
  int code;
  std::string out;
  std::string err;
};

class PrefsToolTest : public ::testing::Test {
 protected:
  // Puts the data directory in front of the arguments and captures both streams. The reset
  // afterwards drops the stores this run cached, so the next run, or the game's own calls, load
  // from the file.
  ToolRun Tool(std::vector<std::string> args) {
    std::ostringstream out, err;
    std::vector<std::string> all = {"--data-dir", sdk->dataDir()};
    all.insert(all.end(), args.begin(), args.end());
    int code = Tidekit::Storage::RunPrefsTool(all, out, err);
    Tidekit::ProcessStatics::ResetAll();
    return {code, out.str(), err.str()};
  }
  Tidekit::testing::SdkTestHost sdk;
  std::string storeFile = sdk->dataDir() + "/ObjectStorage/PlayerPrefsKVS";
};

struct Sample {
  int count = 0;
  std::string name;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Sample, count, name)
};

TEST_F(PrefsToolTest, ListsReadsWritesAndDeletesWhatTheGameSaved) {
  Prefs::SaveEncryptedInt("Stage", 14);
  // The tab in the name tests the listing, which separates key and value by a tab: JSON escaping
  // writes it as \t, so the entry stays on one line with one real tab.
  Prefs::SaveEncryptedObject("AdData", Sample{3, "a\tb"});
  // Ends the game's run, so the tool has to load both entries itself.
  Tidekit::ProcessStatics::ResetAll();

  ToolRun list = Tool({"list"});
  EXPECT_EQ(list.code, 0);
  EXPECT_EQ(list.out, "Stage\t14\nAdData\t{\"count\":3,\"name\":\"a\\tb\"}\n");
  EXPECT_EQ(Tool({"get", "AdData"}).out, "{\"count\":3,\"name\":\"a\\tb\"}\n");
  EXPECT_EQ(Tool({"set", "Stage", "20"}).code, 0);
  EXPECT_EQ(Tool({"delete", "AdData"}).code, 0);
  // Two entries were saved, Stage was overwritten in place and AdData deleted, which leaves one.
  EXPECT_EQ(Tool({"check"}).out, "ok: 1 entries in " + storeFile + "\n");

  // The game reads what the tool wrote.
  EXPECT_EQ(Prefs::LoadEncryptedInt("Stage"), 20);
  EXPECT_FALSE(Prefs::HasEncryptedKey("AdData"));

  ToolRun missing = Tool({"get", "Coins"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "velmora-prefs: no entry Coins\n");
  EXPECT_EQ(Tool({"delete", "Coins"}).code, 1);
}

TEST_F(PrefsToolTest, AChangeTheDiskRefusesIsReportedAsAFailure) {
  // The store's directory is a regular file: nothing can be written in it.
  const std::string storeDir = sdk->dataDir() + "/ObjectStorage";
  // Clears whatever is at that path first, so that a regular file can take the directory's name.
  std::filesystem::remove_all(storeDir);
  ASSERT_TRUE(engine::files::WriteFileAtomic(storeDir, "not a directory"));
  ToolRun run = Tool({"set", "Stage", "20"});
  EXPECT_EQ(run.code, 1);
  // A position of 0 means the output starts with this message; more text may follow it.
  EXPECT_EQ(run.err.find("velmora-prefs: the store could not be written\n"), 0u) << run.err;
  EXPECT_EQ(engine::files::ReadFile(storeDir), std::string("not a directory"));
}

TEST_F(PrefsToolTest, AStoreThatDoesNotDecodeIsReportedAndLeftAlone) {
  ASSERT_TRUE(engine::files::WriteFileAtomic(storeFile, "not a store"));
  // Even "set" must refuse. The game sets such a file aside and starts empty, but the tool has to
  // leave it where it is, as the two checks after the loop confirm.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{"check"}, {"list"}, {"set", "k", "v"}}) {
    ToolRun r = Tool(args);
    EXPECT_EQ(r.code, 1) << args[0];
    EXPECT_NE(r.err.find("the store " + storeFile + " does not decode"), std::string::npos) << r.err;
  }
  EXPECT_EQ(engine::files::ReadFile(storeFile), std::string("not a store"));
  EXPECT_FALSE(engine::files::Exists(storeFile + ".corrupt"));
}

TEST_F(PrefsToolTest, BadCommandLinesAreUsageErrors) {
  EXPECT_EQ(Tool({"get"}).code, 2);
  EXPECT_EQ(Tool({"frobnicate"}).code, 2);
  EXPECT_EQ(Tool({"set", "k"}).code, 2);
  std::ostringstream out, err;
  // Called directly because Tool() would add the data directory: "list" cannot do without it,
  // while "--help" can.
  EXPECT_EQ(Tidekit::Storage::RunPrefsTool({"list"}, out, err), 2);
  EXPECT_EQ(Tidekit::Storage::RunPrefsTool({"--help"}, out, err), 0);
  // No store file is needed for a check to pass: an empty data directory counts as 0 entries.
  EXPECT_EQ(Tool({"check"}).out, "ok: 0 entries in " + storeFile + "\n");
}

TEST_F(PrefsToolTest, EachRefusalSaysWhyWithItsExitCode) {
  const std::string usage = "usage: velmora-prefs --data-dir DIR COMMAND\n";
  // The rows separate three outcomes: a malformed command line gives 2 with the usage text, an
  // empty key gives 2 without it, and a missing entry gives 1 without it.
  struct Case {
    std::vector<std::string> args;  // after --data-dir DIR unless `bare`
    bool bare;
    int code;
    std::string err;  // the whole of stderr; a usage error ends with the usage
    bool usage;
  } cases[] = {
      {{"list"}, true, 2, "velmora-prefs: --data-dir is required\n", true},
      {{"--data-dir"}, true, 2, "velmora-prefs: --data-dir needs a directory\n", true},
      {{}, false, 2, "velmora-prefs: a command is required\n", true},
      {{"frobnicate"}, false, 2, "velmora-prefs: bad command line\n", true},
      {{"list", "extra"}, false, 2, "velmora-prefs: bad command line\n", true},
      {{"delete"}, false, 2, "velmora-prefs: bad command line\n", true},
      {{"set", "", "v"}, false, 2, "velmora-prefs: the key is empty\n", false},
      {{"get", "Coins"}, false, 1, "velmora-prefs: no entry Coins\n", false},
      {{"delete", "Coins"}, false, 1, "velmora-prefs: no entry Coins\n", false},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    std::vector<std::string> args = c.args;
    if (!c.bare) args.insert(args.begin(), {"--data-dir", sdk->dataDir()});
    const int code = Tidekit::Storage::RunPrefsTool(args, out, err);
    Tidekit::ProcessStatics::ResetAll();
    const std::string what = c.args.empty() ? "(no command)" : c.args[0];
    EXPECT_EQ(code, c.code) << what;
    // Refusals must leave standard output empty, so a script reading it does not take an error for
    // data.
    EXPECT_EQ(out.str(), "") << what;
    if (c.usage) {
      // Compares the message and the first usage line, and leaves the rest of the help text free
      // to change.
      EXPECT_EQ(err.str().substr(0, c.err.size() + usage.size()), c.err + usage) << what;
    } else {
      EXPECT_EQ(err.str(), c.err) << what;
    }
  }
  // Covers the refused "set" and "delete" too: neither may create a store file as a side effect.
  EXPECT_FALSE(engine::files::Exists(storeFile)) << "a refused command wrote the store";
}

}  // namespace
