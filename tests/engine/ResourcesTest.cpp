/*
 * Checks how resource names turn into text, JSON and parsed values. The fixture writes a temporary
 * assets folder, and each test opens its own Resources on it. Lookups go by name without an
 * extension; overrides and hidden names change the answer without touching the files. Parsed
 * values are kept between calls, so they must be dropped whenever an override, a hide or a clear
 * changes what a name stands for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/app/Files.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

// A small assets folder of its own, removed afterwards.
struct ResourcesTest : testing::Test {
  std::string dir;
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the template must be a writable string
    // that ends with them.
    std::string templ = (std::filesystem::temp_directory_path() / "velmora-res-XXXXXX").string();
    dir = mkdtemp(templ.data());
    ASSERT_TRUE(files::WriteFileAtomic(dir + "/text/stages.tsv", "a\tb\n"));
    ASSERT_TRUE(files::WriteFileAtomic(dir + "/Settings/AdManager.json", R"({"debugLog": true})"));
    ASSERT_TRUE(files::WriteFileAtomic(dir + "/Settings/Broken.json", "{not json"));
    ASSERT_TRUE(files::WriteFileAtomic(dir + "/stages/stage_001.json", "[1]"));
    // A bare directory with no file of that name, for the check that Exists answers only for
    // files.
    files::CreateDirectories(dir + "/text/folder");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

}  // namespace

TEST_F(ResourcesTest, NamesResolveToFilesUnderTheAssetsFolder) {
  Resources res(dir);
  // The file lies in the text folder, yet the bare name finds it, while the next name is a path
  // from the assets folder itself.
  EXPECT_EQ(res.LoadText("stages"), "a\tb\n");
  EXPECT_EQ(res.LoadText("stages/stage_001"), "[1]");
  EXPECT_TRUE(res.Exists("Settings/AdManager"));
  EXPECT_FALSE(res.Exists("Settings/Missing"));
  EXPECT_FALSE(res.Exists("folder")) << "a directory is not a resource";
  EXPECT_FALSE(res.LoadText("nothing"));

  JsonLoad ok = res.LoadJson("Settings/AdManager");
  ASSERT_TRUE(ok.value);
  EXPECT_EQ((*ok.value)["debugLog"], true);

  // Broken and missing are told apart: a broken file exists and has an error naming it but no
  // value, while a missing one has neither value nor error.
  JsonLoad broken = res.LoadJson("Settings/Broken");
  EXPECT_TRUE(broken.exists);
  EXPECT_FALSE(broken.value);
  EXPECT_NE(broken.error.find("Settings/Broken"), std::string::npos);

  JsonLoad missing = res.LoadJson("Settings/Missing");
  EXPECT_FALSE(missing.exists);
  EXPECT_TRUE(missing.error.empty());
}

TEST_F(ResourcesTest, OverridesLieOverTheFolderAndHiddenResourcesAreGone) {
  Resources res(dir);
  res.SetOverride("stages", "override");
  res.SetOverride("Settings/Only", R"({"x": 1})");
  res.HideResource("Settings/AdManager");
  EXPECT_EQ(res.LoadText("stages"), "override");
  EXPECT_EQ((*res.LoadJson("Settings/Only").value)["x"], 1);
  EXPECT_FALSE(res.Exists("Settings/AdManager"));
  EXPECT_FALSE(res.LoadJson("Settings/AdManager").exists);

  // Brings back hidden names as well as dropping overrides, so AdManager is found again.
  res.ClearOverrides();
  EXPECT_EQ(res.LoadText("stages"), "a\tb\n");
  EXPECT_TRUE(res.Exists("Settings/AdManager"));
  EXPECT_FALSE(res.Exists("Settings/Only"));
}

// A parsed resource is made once and shared until the resources change;
// a missing one is null, and a parse that throws leaves nothing behind.
TEST_F(ResourcesTest, ParsedResourcesAreMadeOnceUntilTheResourcesChange) {
  Resources res(dir);
  int parses = 0;
  // Counts its calls, so a result served from memory can be told from a new parse, and throws on
  // demand.
  auto lines = [&](const std::string& text) {
    ++parses;
    if (text.find("broken") != std::string::npos) throw std::runtime_error("broken table");
    return text.size();
  };
  auto first = res.LoadParsed<size_t>("stages", lines);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, 4u);
  // Compares pointers and not sizes: the second call must hand back the very same object.
  EXPECT_EQ(res.LoadParsed<size_t>("stages", lines), first);
  EXPECT_EQ(parses, 1);
  EXPECT_EQ(res.LoadParsed<size_t>("missing", lines), nullptr);

  res.SetOverride("stages", "longer text");
  EXPECT_EQ(*res.LoadParsed<size_t>("stages", lines), 11u) << "an override is seen at once";
  res.SetOverride("stages", "broken");
  EXPECT_THROW((void)res.LoadParsed<size_t>("stages", lines), std::runtime_error);
  // Throws a second time because the failed parse was not remembered as a result or as null.
  EXPECT_THROW((void)res.LoadParsed<size_t>("stages", lines), std::runtime_error) << "nothing kept from a failure";
  res.ClearOverrides();
  EXPECT_EQ(*res.LoadParsed<size_t>("stages", lines), 4u);
  res.HideResource("stages");
  // The value parsed just before must not be served once its resource is hidden.
  EXPECT_EQ(res.LoadParsed<size_t>("stages", lines), nullptr);
}
