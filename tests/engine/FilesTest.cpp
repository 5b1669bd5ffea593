#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Files.h"

using namespace engine;

TEST(Files, AtomicWriteReplacesWholeAndReportsFailure) {
  std::string templ = (std::filesystem::temp_directory_path() / "velmora-files-XXXXXX").string();
  std::string dir = mkdtemp(templ.data());
  std::string path = files::Join(dir, "deep/inside/store.bin");

  ASSERT_TRUE(files::WriteFileAtomic(path, "first"));
  EXPECT_EQ(files::ReadFile(path), "first");
  std::string binary("a\0b\xff", 4);
  ASSERT_TRUE(files::WriteFileAtomic(path, binary));
  EXPECT_EQ(files::ReadFile(path), binary);
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir + "/deep/inside")) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1) << "no temporary file is left behind";

  // A directory in the way: the write fails, says why, and the old file stays.
  std::string error;
  EXPECT_FALSE(files::WriteFileAtomic(dir + "/deep", "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(files::ReadFile(path), binary);

  EXPECT_FALSE(files::ReadFile(dir + "/missing"));
  EXPECT_TRUE(files::Exists(path));
  EXPECT_EQ(files::Join("a", "b"), "a/b");
  EXPECT_EQ(files::Join("a/", "b"), "a/b");
  EXPECT_EQ(files::Join("", "b"), "b");
  std::filesystem::remove_all(dir);
}
