/*
 * Tests the file helpers on a real file system, inside temporary directories that are removed
 * afterwards. Writes must be whole or leave the old content, new files and directories must be
 * readable by their owner alone, and damaged files are moved aside under free names. Failures are
 * provoked with real obstacles: a directory where a file should go, a lowered file-size limit, a
 * FIFO. Most failing calls are also asked for a reason, which comes back in a string.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "engine/app/Files.h"

using namespace engine;

TEST(Files, AtomicWriteReplacesWholeAndReportsFailure) {
  std::string templ = (std::filesystem::temp_directory_path() / "velmora-files-XXXXXX").string();
  // mkdtemp replaces the X characters in the buffer it is given, so it needs a writable string and
  // not a literal.
  std::string dir = mkdtemp(templ.data());
  std::string path = files::Join(dir, "deep/inside/store.bin");

  ASSERT_TRUE(files::WriteFileAtomic(path, "first"));
  EXPECT_EQ(files::ReadFile(path), "first");
  // The length is passed because the text holds a zero byte, at which a plain C string would end.
  std::string binary("a\0b\xff", 4);
  ASSERT_TRUE(files::WriteFileAtomic(path, binary));
  EXPECT_EQ(files::ReadFile(path), binary);
  int entries = 0;
  // The comparison adds 1 for each regular file, so a leftover temporary file would make the count
  // 2.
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

namespace {

// Gives each test a fresh directory. TearDown also runs when an ASSERT has ended the test early,
// so nothing is left on disk.
struct FilesDirTest : testing::Test {
  std::string dir;
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "velmora-files-XXXXXX").string();
    dir = mkdtemp(templ.data());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  static std::filesystem::perms ModeOf(const std::string& path) {
    return std::filesystem::status(path).permissions() & std::filesystem::perms::mask;
  }
};

// Lowers the process's file-size limit for one scope, so a write past it is
// cut short as on a full disk (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. An unprivileged process cannot raise a hard limit again, and
    // the destructor has to restore the old value. The limit holds for the whole process, so other
    // file writes in the scope are bound by it too.
    rlimit lowered = old_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  // Undoes the steps in reverse: the limit goes back up before the signal gets its old handler,
  // whose default action would end the process on a write past the limit.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

}  // namespace

TEST_F(FilesDirTest, DirectoriesAndFilesArePrivateToThePlayer) {
  const std::string deep = files::Join(dir, "a/b/c");
  ASSERT_TRUE(files::CreateDirectories(deep));
  for (const std::string& d : {files::Join(dir, "a"), files::Join(dir, "a/b"), deep})
    EXPECT_EQ(ModeOf(d), std::filesystem::perms::owner_all) << d;
  // mkdtemp creates its directory with mode 0700, so that is the mode it must still have.
  EXPECT_EQ(ModeOf(dir), std::filesystem::perms::owner_all) << "an existing directory keeps its mode";

  ASSERT_TRUE(files::WriteFileAtomic(files::Join(dir, "x/store.bin"), "s"));
  ASSERT_TRUE(files::AppendWhole(files::Join(deep, "events.jsonl"), "{}\n"));
  // The modes are compared whole, so any group, other or execute bit would fail the check. The
  // directory x and both files are created by the write calls themselves.
  const auto rw = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
  EXPECT_EQ(ModeOf(files::Join(dir, "x")), std::filesystem::perms::owner_all);
  EXPECT_EQ(ModeOf(files::Join(dir, "x/store.bin")), rw);
  EXPECT_EQ(ModeOf(files::Join(deep, "events.jsonl")), rw);
}

TEST_F(FilesDirTest, AppendIsWholeOrNothingOnAFullDisk) {
  const std::string path = files::Join(dir, "events.jsonl");
  const std::string line = std::string(40, 'x') + "\n";
  std::string error;
  {
    // Each line is 41 bytes: two make 82 and fit, a third would make 123. There is room for 18
    // bytes of it, the part that must not stay in the file.
    FileSizeLimit limit(100);
    EXPECT_TRUE(files::AppendWhole(path, line));
    EXPECT_TRUE(files::AppendWhole(path, line));
    EXPECT_FALSE(files::AppendWhole(path, line, &error)) << "the third line would cross the limit";
  }
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(files::ReadFile(path), line + line) << "the cut line is taken back";
  EXPECT_TRUE(files::AppendWhole(path, line));
  EXPECT_EQ(files::ReadFile(path), line + line + line);
}

TEST_F(FilesDirTest, SetAsideNeverOverwritesAnEarlierOne) {
  const std::string path = files::Join(dir, "PlayerPrefs.json");
  // Each round writes the file anew, because SetAside moves it away. The first takes the name
  // ".corrupt" and later ones get a number, so the oldest copy keeps its content.
  for (const char* bad : {"first", "second", "third"}) {
    ASSERT_TRUE(files::WriteFileAtomic(path, bad));
    EXPECT_FALSE(files::SetAside(path).empty());
  }
  EXPECT_FALSE(files::Exists(path));
  EXPECT_EQ(files::ReadFile(path + ".corrupt"), "first");
  EXPECT_EQ(files::ReadFile(path + ".corrupt.1"), "second");
  EXPECT_EQ(files::ReadFile(path + ".corrupt.2"), "third");

  std::string error;
  // With nothing to move, the returned name is empty and the reason is in the error string.
  EXPECT_EQ(files::SetAside(files::Join(dir, "missing"), &error), "");
  EXPECT_FALSE(error.empty());
}

TEST_F(FilesDirTest, ReadingSaysWhyAnExistingPathCannotBeRead) {
  std::string error;
  EXPECT_FALSE(files::ReadFile(files::Join(dir, "missing"), error));
  EXPECT_EQ(error, "") << "a missing file is no error";
  ASSERT_TRUE(files::CreateDirectories(files::Join(dir, "store")));
  EXPECT_FALSE(files::ReadFile(files::Join(dir, "store"), error));
  EXPECT_EQ(error, "it is a directory");
  const std::string fifo = files::Join(dir, "fifo");
  // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would wait forever.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(files::ReadFile(fifo, error)) << "a FIFO in the way does not hang the read";
  EXPECT_EQ(error, "it is not a regular file");
}
