/*
 * Checks a key-value store kept in one JSON file: typed values, damaged files and values that are
 * hard to store. Each test works in its own temporary directory, made before it and removed after
 * it. The usual path is to write through one store, then open another on the same path to see what
 * reached the disk. Content that cannot be loaded is moved to a name ending in ".corrupt", and the
 * store starts empty.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Files.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct PlayerPrefsTest : testing::Test {
  std::string dir;
  std::string path;
  void SetUp() override {
    // mkdtemp writes the unique name over the six X characters in place, so the string must be
    // modifiable and must end with them.
    std::string templ = (std::filesystem::temp_directory_path() / "velmora-prefs-XXXXXX").string();
    dir = mkdtemp(templ.data());
    path = dir + "/PlayerPrefs.json";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Sorted because a directory iterator gives no fixed order.
  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace

TEST_F(PlayerPrefsTest, ValuesSurviveARestartWithTheirTypes) {
  {
    // The inner scope ends this store before the next one opens the file, as a restart would.
    PlayerPrefs prefs(path);
    prefs.SetInt("Mute", 1);
    prefs.SetFloat("Volume", 0.25f);
    prefs.SetFloat("Whole", 2.0f);
    prefs.SetString("LocalizationManager.SelectedLanguage", "Japanese");
    prefs.SetInt("Gone", 5);
    prefs.DeleteKey("Gone");
  }
  PlayerPrefs prefs(path);
  EXPECT_EQ(prefs.GetInt("Mute"), 1);
  EXPECT_FLOAT_EQ(prefs.GetFloat("Volume"), 0.25f);
  EXPECT_FLOAT_EQ(prefs.GetFloat("Whole"), 2.0f) << "a whole float stays a float";
  EXPECT_EQ(prefs.GetString("LocalizationManager.SelectedLanguage"), "Japanese");
  EXPECT_FALSE(prefs.HasKey("Gone"));
  // A key of another type reads as the default.
  EXPECT_EQ(prefs.GetInt("Volume", -1), -1);
  EXPECT_EQ(prefs.GetString("Mute", "none"), "none");
  EXPECT_EQ(prefs.GetInt("Missing", 7), 7);

  prefs.DeleteAll();
  EXPECT_FALSE(PlayerPrefs(path).HasKey("Mute"));
  // Every write replaced the file whole: no temporary file is left beside it.
  EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"PlayerPrefs.json"}));
}

TEST_F(PlayerPrefsTest, ACorruptFileIsSetAsideAndReadsAsEmpty) {
  ASSERT_TRUE(files::WriteFileAtomic(path, "{\"Mute\": 1,,,"));
  // Capturing starts before the store is built, since the file is loaded, and the complaint
  // logged, in the constructor.
  ScopedLogCapture log;
  PlayerPrefs prefs(path);
  EXPECT_FALSE(prefs.HasKey("Mute"));
  EXPECT_EQ(log->CountContaining("does not parse"), 1);
  EXPECT_EQ(files::ReadFile(path + ".corrupt"), "{\"Mute\": 1,,,") << "the broken file is kept, not lost";

  prefs.SetInt("Mute", 0);
  // The first store is still alive here, so the value must have been written by SetInt itself and
  // not on destruction.
  EXPECT_EQ(PlayerPrefs(path).GetInt("Mute", -1), 0);
  // Valid JSON of the wrong shape is set aside too.
  ASSERT_TRUE(files::WriteFileAtomic(path, "[1, 2]"));
  EXPECT_FALSE(PlayerPrefs(path).HasKey("Mute"));
  // The second file set aside does not take the place of the first.
  EXPECT_EQ(files::ReadFile(path + ".corrupt"), "{\"Mute\": 1,,,");
  EXPECT_EQ(files::ReadFile(path + ".corrupt.1"), "[1, 2]");
}

TEST_F(PlayerPrefsTest, WhatCannotBeReadIsSetAsideAndNumbersOutOfRangeAreDropped) {
  // A directory where the file should be: set aside, and the next write works.
  std::filesystem::create_directories(path + "/inside");
  {
    // Limited to this block, so the capture further down counts only its own messages.
    ScopedLogCapture log;
    PlayerPrefs prefs(path);
    EXPECT_EQ(log->CountContaining("PlayerPrefs: " + path + " cannot be read (it is a directory); kept aside as " +
                                   path + ".corrupt"),
              1);
    prefs.SetInt("Mute", 1);
  }
  EXPECT_TRUE(std::filesystem::is_directory(path + ".corrupt/inside"));
  EXPECT_EQ(PlayerPrefs(path).GetInt("Mute"), 1);

  // 99999999999 is above the largest 32-bit int, 2147483647, and 1e300 is above the largest float,
  // about 3.4e38. Only those two keys are dropped; their neighbours still load.
  ASSERT_TRUE(files::WriteFileAtomic(path, R"({"Big": 99999999999, "Huge": 1e300, "Mute": 1, "Small": -3})"));
  ScopedLogCapture log;
  PlayerPrefs prefs(path);
  EXPECT_FALSE(prefs.HasKey("Big"));
  EXPECT_FALSE(prefs.HasKey("Huge"));
  EXPECT_EQ(prefs.GetInt("Mute"), 1);
  EXPECT_EQ(prefs.GetInt("Small"), -3);
  EXPECT_EQ(log->CountContaining("is out of range"), 2);
}

TEST_F(PlayerPrefsTest, AStringThatIsNotUtf8DoesNotStopLaterWrites) {
  PlayerPrefs prefs(path);
  // The bytes ff and fe never occur in UTF-8. Only the later key is checked, not what "Raw" reads
  // back as.
  prefs.SetString("Raw", std::string("a\xff\xfe", 3));
  prefs.SetInt("After", 3);
  EXPECT_EQ(PlayerPrefs(path).GetInt("After"), 3);
}
