// velmora's command line as one RunConfig: each option lands in its part of
// the config, the options' joint rules hold, and mistakes are told in words
// with exit code 2.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "velmora/RunConfig.h"

namespace apptest {
namespace {

using velmora_app::RunConfig;

// Splits on whitespace only and knows no quotes, so an argument holding a space, such as a source
// directory path with one in it, would fall apart into two. An empty line gives no words, which is
// how the first case below tests the defaults. The program's name is not among the words.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

TEST(RunConfig, EachOptionLandsInItsPartOfTheConfig) {
  const struct {
    const char* args;
    // A predicate instead of an expected config, so each row looks only at the fields its options
    // concern.
    std::function<bool(const RunConfig&)> holds;
  } cases[] = {
      {"", [](const RunConfig& c) { return !c.run.headless && c.autoplay.stages == 0 && !c.scenes.demo; }},
      {"--headless --autoplay 3 --bot-ads --bot-shop",
       [](const RunConfig& c) {
         // The last term looks at an option that was not given: turning on two of the bot's
         // switches must leave the third off.
         return c.run.headless && c.autoplay.stages == 3 && c.autoplay.botAds && c.autoplay.botShop &&
                !c.autoplay.botClumsy;
       }},
      {"--bot-ad-gap 30 --bot-clumsy",
       [](const RunConfig& c) { return c.autoplay.botAdGapSeconds == 30 && c.autoplay.botClumsy; }},
      {"--validate-content --content-dir " VELMORA_SOURCE_DIR "/assets",
       [](const RunConfig& c) {
         // The path is joined from adjacent literals at compile time, here and in the arguments,
         // so both sides name the same directory.
         return c.autoplay.validateContent && c.run.contentDir == VELMORA_SOURCE_DIR "/assets";
       }},
      {"--demo --remote-config http://127.0.0.1:9/rc",
       [](const RunConfig& c) { return c.scenes.demo && c.scenes.remoteConfigUrl == "http://127.0.0.1:9/rc"; }},
      {"--headless --suspend-at 5 --resume-after 2.5",
       [](const RunConfig& c) { return c.services.suspendAt == 5 && c.services.resumeAfter == 2.5; }},
      {"--screenshot s.png --screenshot-at roulette",
       [](const RunConfig& c) { return c.run.screenshotPath == "s.png" && c.shotMoment.moment == "roulette"; }},
      // The JSON report is the bench figures written down: it asks for them.
      {"--bench-json out.json", [](const RunConfig& c) { return c.run.bench && c.bench.jsonPath == "out.json"; }},
      {"--bench", [](const RunConfig& c) { return c.run.bench && c.bench.jsonPath.empty(); }},
      {"--version --seed 7", [](const RunConfig& c) { return c.printVersion && c.run.seed == 7u; }},
  };
  for (const auto& c : cases) {
    // Made anew for each row, so an option set by one row cannot satisfy the next one's predicate.
    RunConfig config;
    const platform::ParseResult parsed = velmora_app::ParseRunConfig(Words(c.args), config);
    // A failed parse ends the whole test here, since the config would tell nothing; a predicate
    // that fails below lets the remaining rows run.
    ASSERT_TRUE(parsed.shouldRun()) << c.args << ": " << parsed.message;
    EXPECT_TRUE(c.holds(config)) << c.args;
  }
}

TEST(RunConfig, MistakesAreToldInWordsWithExitCodeTwo) {
  const struct {
    const char* args;
    // Only a part of the message. The "knows coin-flight, " row stops after the first name, so the
    // rest of the list can change without touching this test.
    const char* told;
  } cases[] = {
      {"stray", "unexpected argument 'stray'"},
      {"--resume-after 3", "--resume-after needs --suspend-at"},
      {"--suspend-at soon", "--suspend-at needs a number of seconds, 0 or more, not 'soon'"},
      {"--screenshot-at roulette", "--screenshot-at needs --screenshot FILE.png"},
      {"--screenshot s.png --screenshot-at roulette --frames 10", "--screenshot-at cannot go with --frames"},
      {"--screenshot s.png --screenshot-at nowhere", "--screenshot-at knows coin-flight, "},
      {"--autoplay 0", "--autoplay must be between 1 and 100000, not 0"},
  };
  for (const auto& c : cases) {
    RunConfig config;
    // Some rows hold options that are well formed alone and fail only for their company:
    // "--resume-after 3" is refused for want of --suspend-at, while the test above passes with
    // both.
    const platform::ParseResult parsed = velmora_app::ParseRunConfig(Words(c.args), config);
    EXPECT_EQ(parsed.outcome, platform::ParseResult::Outcome::Error) << c.args;
    EXPECT_EQ(parsed.exitCode(), 2) << c.args;
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with check; a "velmora: " further in would give npos.
    EXPECT_EQ(parsed.message.rfind("velmora: ", 0), 0u) << parsed.message;
    EXPECT_NE(parsed.message.find(c.told), std::string::npos) << c.args << " told: " << parsed.message;
  }
}

TEST(RunConfig, TheHelpNamesTheGameAndEveryPartsOptions) {
  RunConfig config;
  const platform::ParseResult parsed = velmora_app::ParseRunConfig({"--help"}, config);
  // Help is an outcome of its own, apart from Error, and exits with 0 where a mistake exits with
  // 2.
  ASSERT_EQ(parsed.outcome, platform::ParseResult::Outcome::Help);
  EXPECT_EQ(parsed.exitCode(), 0);
  EXPECT_NE(parsed.message.find(velmora_app::kVelmoraSummary), std::string::npos);
  // A sample, not the full list: --bot-ads and --seed, for example, are not looked for. Entries
  // such as "--autoplay N" also pin the placeholder printed after the option.
  for (const char* option : {"--headless", "--version", "--demo", "--remote-config URL", "--suspend-at SECONDS",
                             "--autoplay N", "--bench-json FILE", "--screenshot-at MOMENT"})
    EXPECT_NE(parsed.message.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace apptest
