/*
 * Feeds made-up argument lists to the command line parser and checks the options it fills, its
 * outcome, exit code and message; two further tests check the frame statistics behind the bench
 * line. The option tests go through ParseArgs, which builds a new parser and new options for each
 * call, so one parse leaves nothing behind for the next. The content directory's environment
 * variable belongs to the whole process instead, so the test that sets it also clears it at its
 * end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "platform/headless/FrameStats.h"
#include "platform/headless/RunOptions.h"

using platform::CommandLine;
using platform::ParseResult;
using platform::RunOptions;

namespace {

struct Parsed {
  ParseResult result;
  RunOptions options;
};

// AddRunOptions ties the parser to p.options, so Parse writes its values there; both must be alive
// until Parse returns. The name given to the parser is the prefix that error messages are checked
// for.
Parsed ParseArgs(std::vector<std::string> args) {
  Parsed p;
  CommandLine cli("velmora", "test");
  platform::AddRunOptions(cli, p.options);
  p.result = cli.Parse(args);
  return p;
}

}  // namespace

TEST(RunOptions, ReadsEveryOptionInBothForms) {
  Parsed p = ParseArgs({"--data-dir", "/tmp/v", "--seed=42", "--screenshot", "shot.png", "--frames=120", "--bench",
                        "--screen", "720x1280"});
  ASSERT_TRUE(p.result.shouldRun()) << p.result.message;
  EXPECT_EQ(p.result.exitCode(), 0);
  EXPECT_EQ(p.options.dataDir, "/tmp/v");
  EXPECT_EQ(p.options.seed, 42u);
  EXPECT_EQ(p.options.screenshotPath, "shot.png");
  EXPECT_EQ(p.options.frames, 120);
  EXPECT_TRUE(p.options.bench);
  // Neither --screenshot nor --bench switches the run to headless.
  EXPECT_FALSE(p.options.headless);
  EXPECT_EQ(p.options.screenWidth, 720);
  EXPECT_EQ(p.options.screenHeight, 1280);
}

TEST(RunOptions, FrameDefaultsFollowTheKindOfRun) {
  EXPECT_EQ(ParseArgs({}).options.effectiveFrames(), 0);  // a window runs until closed
  EXPECT_EQ(ParseArgs({"--headless"}).options.effectiveFrames(), RunOptions::kDefaultHeadlessFrames);
  EXPECT_EQ(ParseArgs({"--screenshot", "a.png"}).options.effectiveFrames(), RunOptions::kDefaultScreenshotFrames);
  // An explicit count beats the default of the kind of run.
  EXPECT_EQ(ParseArgs({"--headless", "--frames", "7"}).options.effectiveFrames(), 7);
}

TEST(RunOptions, BadArgumentsExitWithTwoAndSayWhy) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  // Each case needs at least one argument, since args[0] labels its failures. The text in mentions
  // need only occur somewhere in the message. "12x" shows that a number must use up its whole
  // value, and the 23-digit seed is more than 64 bits can hold.
  const Case cases[] = {
      {{"--nope"}, "unknown option '--nope'"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--frames"}, "--frames needs a value (N)"},
      {{"--frames", "ten"}, "whole number, not 'ten'"},
      {{"--frames", "0"}, "between 1 and"},
      {{"--frames", "12x"}, "not '12x'"},
      {{"--seed", "-1"}, "--seed needs a non-negative whole number"},
      {{"--seed", "99999999999999999999999"}, "--seed"},
      {{"--screenshot", "shot.jpg"}, "ending in .png"},
      {{"--headless", "--screenshot", "a.png"}, "cannot go with --headless"},
      {{"--bench=yes"}, "--bench takes no value"},
      {{"--data-dir="}, "--data-dir needs a non-empty value"},
      {{"--screen", "540"}, "WIDTHxHEIGHT"},
      {{"--screen", "10x10"}, "between 64 and 8192"},
  };
  for (const Case& c : cases) {
    Parsed p = ParseArgs(c.args);
    EXPECT_EQ(p.result.outcome, ParseResult::Outcome::Error) << c.args[0];
    EXPECT_EQ(p.result.exitCode(), 2) << c.args[0];
    EXPECT_NE(p.result.message.find(c.mentions), std::string::npos) << p.result.message;
    // Searching backwards from position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(p.result.message.rfind("velmora: ", 0), 0u) << p.result.message;
  }
}

TEST(RunOptions, HelpListsEveryOptionAndWinsOverMistakesAfterIt) {
  Parsed p = ParseArgs({"--help", "--nope"});
  EXPECT_EQ(p.result.outcome, ParseResult::Outcome::Help);
  EXPECT_EQ(p.result.exitCode(), 0);
  for (const char* name : {"--help", "--data-dir DIR", "--headless", "--seed N", "--screenshot FILE.png", "--frames N",
                           "--bench", "--screen WxH", "--content-dir DIR"})
    EXPECT_NE(p.result.message.find(name), std::string::npos) << name;
}

// A content directory comes from the option, else from the variable; it
// must be a folder laid out as assets/ (it has text/), or the run does not
// start.
TEST(RunOptions, TheContentDirectoryComesFromTheOptionThenTheVariable) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("velmora-content-options-" + std::to_string(::getpid()));
  fs::create_directories(root / "good" / "text");
  fs::create_directories(root / "bare");
  const std::string good = (root / "good").string();
  ::unsetenv(platform::kContentDirVariable);
  // Empty only because the variable was cleared first; one inherited from the shell would be
  // picked up here.
  EXPECT_EQ(ParseArgs({}).options.contentDir, "");
  EXPECT_EQ(ParseArgs({"--content-dir", good}).options.contentDir, good);

  const struct {
    std::string dir;
    std::string mentions;
  } bad[] = {{(root / "missing").string(), "is not a directory"}, {(root / "bare").string(), "has no text/ folder"}};
  for (const auto& b : bad) {
    Parsed p = ParseArgs({"--content-dir", b.dir});
    EXPECT_EQ(p.result.exitCode(), 2) << b.dir;
    EXPECT_NE(p.result.message.find("--content-dir: '" + b.dir + "' " + b.mentions), std::string::npos)
        << p.result.message;
  }

  ::setenv(platform::kContentDirVariable, good.c_str(), 1);
  EXPECT_EQ(ParseArgs({}).options.contentDir, good);
  // Both strings name the same folder, so the trailing slash is what tells the option's value from
  // the variable's. It also shows that the path is kept as typed.
  EXPECT_EQ(ParseArgs({"--content-dir", good + "/"}).options.contentDir, good + "/");  // the option wins
  ::setenv(platform::kContentDirVariable, (root / "bare").string().c_str(), 1);
  // A bad folder from the variable stops the run just as one from the option does, but the message
  // names the variable, so the user knows which to correct.
  Parsed fromVariable = ParseArgs({});
  EXPECT_EQ(fromVariable.result.exitCode(), 2);
  EXPECT_NE(fromVariable.result.message.find("$VELMORA_CONTENT_DIR: '"), std::string::npos)
      << fromVariable.result.message;
  ::unsetenv(platform::kContentDirVariable);
  fs::remove_all(root);
}

// Nearest rank picks the sample at position ceil(p / 100 * n) of the sorted list, with no
// interpolation: p99 of one sample is rank ceil(0.99) = 1, so 7. The samples go in from 100 down
// to 1, so the result can't lean on the order of the input. An empty list gives 0.
TEST(FrameStats, PercentilesByNearestRank) {
  std::vector<double> hundred;
  for (int i = 100; i >= 1; --i) hundred.push_back(i);
  EXPECT_EQ(platform::FrameStats::Percentile(hundred, 50), 50);
  EXPECT_EQ(platform::FrameStats::Percentile(hundred, 99), 99);
  EXPECT_EQ(platform::FrameStats::Percentile(hundred, 100), 100);
  EXPECT_EQ(platform::FrameStats::Percentile({7}, 99), 7);
  EXPECT_EQ(platform::FrameStats::Percentile({}, 50), 0);
}

TEST(FrameStats, BenchLineHasEveryFieldInOrder) {
  platform::FrameStats stats;
  stats.AddFrame(1.0, 2.0);
  stats.AddFrame(3.0, 4.0);
  stats.AddReload(5.0);
  stats.set_startupMs(6.0);
  // With two frames p50 is rank 1 and p99 is rank ceil(1.98) = 2, hence 1.000 and 3.000 for the
  // updates. The text is compared whole, so a changed name, order or number of decimals fails.
  EXPECT_EQ(stats.BenchLine(7.5),
            "bench: frames=2 update_ms_p50=1.000 update_ms_p99=3.000 render_ms_p50=2.000 render_ms_p99=4.000 "
            "reload_ms_p50=5.000 startup_ms=6.0 rss_mb=7.5");
}
