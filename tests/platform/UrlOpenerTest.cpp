// The desktop's URL opener: a link reaches the opener as exactly one
// argument, shell characters and all, and nothing in it runs; only web,
// store and mail links are opened; store and mail links without a handler
// are recorded instead; every request is recorded in the data directory.
#include "platform/desktop/services/UrlOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/app/Files.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using Tidekit::Desktop::UrlOpener;
using Tidekit::Desktop::UrlOpenerOptions;

// Each test works in its own temporary directory, where small shell scripts take the place of the
// system's opener and handler query. What an opener launched is read back from args.txt, and what
// it recorded from the data directory.
class UrlOpenerTest : public ::testing::Test {
 protected:
  UrlOpenerTest() {
    // The process id and test name keep runs side by side apart. Leftovers under the same name are
    // removed first, since an old args.txt would look like a launch. The directory must exist
    // before Script writes into it, because ofstream creates no directories.
    dir_ = fs::temp_directory_path() / ("velmora-url-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The opener writes its argument count and each argument on its own line.
    Script("opener", "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                         (dir_ / "args.txt").string() + "'\n");
    // The two query scripts differ only in output: both succeed, but this one prints nothing,
    // which stands for no handler, while the other prints a handler's name.
    Script("mime-none", "#!/bin/sh\nexit 0\n");
    Script("mime-some", "#!/bin/sh\necho vending.desktop\n");
  }
  ~UrlOpenerTest() override { fs::remove_all(dir_); }

  void Script(const std::string& name, const std::string& body) {
    const fs::path p = dir_ / name;
    // The temporary stream closes at the end of this statement, so the script is complete and no
    // longer open for writing before it is made executable and run.
    std::ofstream(p) << body;
    ::chmod(p.c_str(), 0755);
  }
  UrlOpener Opener(const char* mime = "mime-none", bool launch = true) {
    UrlOpenerOptions o;
    o.dataDir = (dir_ / "data").string();
    o.opener = (dir_ / "opener").string();
    o.mimeQuery = (dir_ / mime).string();
    o.launch = launch;
    return UrlOpener(o, clock_);
  }
  /// The opener's arguments, once it has written them (waits at most 5 s).
  std::vector<std::string> OpenerArgs() {
    const fs::path p = dir_ / "args.txt";
    // 500 waits of 10 ms make the 5 s limit. The shell creates args.txt before the script writes
    // to it, hence the further 20 ms pause. If the file never appears, the result is empty.
    for (int i = 0; i < 500 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<std::string> lines;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // One JSON object per line, oldest first; a record file that does not exist gives an empty list.
  std::vector<nlohmann::json> Records() {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir_ / "data" / UrlOpener::RecordFileName);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  fs::path dir_;
  engine::ManualClock clock_;
};

TEST_F(UrlOpenerTest, TheLinkIsOneArgumentAndNothingInItRuns) {
  const fs::path canary = dir_ / "PWNED";
  // The space would split an unquoted argument, and the semicolon, $( ) and backticks would each
  // run a touch in a shell, so the canary file shows whether any part was executed.
  const std::string url = "https://example.test/a b?q=1;touch " + canary.string() + "&x=$(touch " + canary.string() +
                          ")'\"`touch " + canary.string() + "`";
  UrlOpener opener = Opener();
  ASSERT_TRUE(opener.OpenURL(url));
  // The first line is the argument count, so a link split at its space would give more than 1.
  // Waiting for the arguments here also gives the launch time to finish before the canary is
  // looked for.
  EXPECT_EQ(OpenerArgs(), (std::vector<std::string>{"1", url}));
  EXPECT_FALSE(fs::exists(canary));
  auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["url"], url);
  EXPECT_EQ(records[0]["opened"], true);
}

TEST_F(UrlOpenerTest, OnlyWebStoreAndMailLinksAreOpened) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://velmora.example/terms", true},
      {"HTTP://velmora.example", true},
      {"market://details?id=a.b", true},
      {"mailto:help@velmora.example", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-n https://x.example", false},
      {"https://", false},
      {"no scheme here", false},
      {"https://x.example/\nrm", false},
      {"", false},
  };
  // An empty result means refused. The cases also cover an upper-case scheme, a leading dash, a
  // scheme with nothing after it and an embedded line break.
  for (const Case& c : cases) EXPECT_EQ(!UrlOpener::AllowedScheme(c.url).empty(), c.allowed) << c.url;

  UrlOpener opener = Opener();
  EXPECT_FALSE(opener.OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(fs::exists(dir_ / "args.txt"));
  EXPECT_TRUE(Records().empty());
}

TEST_F(UrlOpenerTest, StoreAndMailLinksWithoutAHandlerAreRecorded) {
  auto capture = std::make_shared<engine::CaptureSink>();
  engine::Log::AddSink(capture);
  UrlOpener bare = Opener("mime-none");
  EXPECT_TRUE(bare.OpenURL("market://details?id=com.velmora.eardoctor"));
  EXPECT_TRUE(bare.OpenURL("mailto:help@velmora.example?subject=Hi%20there"));
  engine::Log::RemoveSink(capture);
  // The opener script runs as a separate process, so a mistaken launch gets time to leave its
  // args.txt before the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(dir_ / "args.txt"));  // nothing was launched
  EXPECT_EQ(
      capture->CountContaining("no handler for market: links; recorded market://details?id=com.velmora.eardoctor"), 1);
  auto records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1]["url"], "mailto:help@velmora.example?subject=Hi%20there");
  EXPECT_EQ(records[1]["opened"], false);

  // args.txt is still absent at this point, so the arguments read below can only come from this
  // launch.
  UrlOpener handled = Opener("mime-some");
  EXPECT_TRUE(handled.OpenURL("market://details?id=com.velmora.eardoctor"));
  EXPECT_EQ(OpenerArgs(), (std::vector<std::string>{"1", "market://details?id=com.velmora.eardoctor"}));
}

TEST_F(UrlOpenerTest, AHeadlessRunLaunchesNothingAndAMissingOpenerIsAFailure) {
  UrlOpener headless = Opener("mime-some", false);
  EXPECT_TRUE(headless.OpenURL("https://velmora.example/"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(dir_ / "args.txt"));
  EXPECT_EQ(Records().back()["opened"], false);

  // Built by hand because Opener always points at the script that exists; the fields not set here
  // keep their defaults.
  UrlOpenerOptions o;
  o.dataDir = (dir_ / "data").string();
  o.opener = (dir_ / "no-such-opener").string();
  UrlOpener missing(o, clock_);
  EXPECT_FALSE(missing.OpenURL("https://velmora.example/"));
}

}  // namespace
