/*
 * Checks a log sink that writes to a file on disk: the directories and permissions it creates, how
 * it rotates when full and how it reports a path it cannot use. A last test covers the parsing of
 * level names. The file tests share a fixture that makes a temporary directory before each test
 * and removes it afterwards, so no test sees another's log. Results are read back from disk, not
 * from the sink.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

std::string ReadLogText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LogFileTest : public ::testing::Test {
 protected:
  LogFileTest() {
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and templ then holds the
    // real directory name.
    std::string templ = (fs::temp_directory_path() / "velmora-log-XXXXXX").string();
    dir_ = mkdtemp(templ.data()) ? templ : "";
  }
  ~LogFileTest() override {
    // The error_code overload keeps a failed removal from throwing, which inside a destructor
    // would end the whole test program.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path dir_;
};

TEST_F(LogFileTest, LinesGoToAPrivateFileStampedWithTheirLevel) {
  // Neither "data" nor "logs" exists yet, so Open has to create both.
  const fs::path path = dir_ / "data" / "logs" / "velmora.log";
  std::string error;
  auto sink = engine::RotatingFileSink::Open(path.string(), 1 << 20, &error);
  ASSERT_TRUE(sink) << error;
  engine::Log::AddSink(sink);
  engine::Log::Debug("a debug line");
  engine::Log::Warning("store: was not saved");
  engine::Log::RemoveSink(sink);
  engine::Log::Info("after the sink went");

  // The test still holds the sink here, so the lines must have reached the file without waiting
  // for its destruction.
  const std::string text = ReadLogText(path);
  EXPECT_NE(text.find(" D a debug line\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" W store: was not saved\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("after the sink went"), std::string::npos) << text;
  // Every directory it made and the file are the user's alone.
  for (const fs::path& p : {dir_ / "data", dir_ / "data" / "logs", path}) {
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
    // The mask 077 keeps the group and other bits: mode 0700 gives 0, while 0755 would give 055
    // and fail.
    EXPECT_EQ(st.st_mode & 077, 0u) << p << " mode " << std::oct << (st.st_mode & 0777);
  }
}

TEST_F(LogFileTest, AFullFileIsRotatedKeepingOnePreviousFile) {
  const fs::path path = dir_ / "velmora.log";
  std::string error;
  auto sink = engine::RotatingFileSink::Open(path.string(), 4096, &error);
  ASSERT_TRUE(sink) << error;
  const std::string filler(100, 'x');
  // 200 lines of over 100 bytes make more than 20000 bytes against a limit of 4096, so the file
  // must rotate several times, and a ".2" file would show up if more than one old file were kept.
  for (int i = 0; i < 200; ++i) sink->Write(engine::LogLevel::Info, "line " + std::to_string(i) + " " + filler);

  ASSERT_TRUE(fs::exists(path.string() + ".1"));
  EXPECT_FALSE(fs::exists(path.string() + ".2"));
  EXPECT_LE(fs::file_size(path), 4096u);
  EXPECT_LE(fs::file_size(path.string() + ".1"), 4096u);
  // The newest line is in the current file, whole; lines are never split
  // across the two files.
  const std::string current = ReadLogText(path);
  EXPECT_NE(current.find("line 199 " + filler + "\n"), std::string::npos);
  for (const std::string& text : {current, ReadLogText(path.string() + ".1")}) {
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) EXPECT_NE(l.find(" I line "), std::string::npos) << l;
  }
}

TEST_F(LogFileTest, AnUnwritablePlaceIsReportedNotThrown) {
  const fs::path blocker = dir_ / "file";
  // A regular file where a directory is needed makes Open fail even for root, which permission
  // bits would not.
  std::ofstream(blocker) << "not a directory";
  std::string error;
  EXPECT_FALSE(engine::RotatingFileSink::Open((blocker / "logs" / "velmora.log").string(), 4096, &error));
  EXPECT_NE(error.find("cannot"), std::string::npos) << error;
}

TEST(LogLevelNames, ParseWhatTheCommandLineTakes) {
  for (auto level :
       {engine::LogLevel::Debug, engine::LogLevel::Info, engine::LogLevel::Warning, engine::LogLevel::Error})
    EXPECT_EQ(engine::ParseLogLevel(engine::LogLevelName(level)), level);
  EXPECT_FALSE(engine::ParseLogLevel("verbose"));
  EXPECT_FALSE(engine::ParseLogLevel(""));
}

}  // namespace
