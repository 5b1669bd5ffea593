// velmora's command line, parsed as main() parses it (every option the
// program registers). The input is the arguments, separated by NUL bytes.
// Any arguments: no crash; a mistake is told in words with exit code 2;
// --help gives the help text.
#include "velmora/RunConfig.h"
#include "fuzz/FuzzSupport.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/RunOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::QuietLog();
  const std::vector<std::string> args = fuzzsupport::Pieces(fuzzsupport::Text(data, size), 32);

  velmora_app::RunConfig config;
  const platform::ParseResult parsed = velmora_app::ParseRunConfig(args, config);
  const platform::RunOptions& run = config.run;
  switch (parsed.outcome) {
    case platform::ParseResult::Outcome::Run:
      fuzzsupport::Require(parsed.exitCode() == 0, "a good command line does not exit 0");
      (void)run.effectiveFrames();
      fuzzsupport::Require(run.screenWidth > 0 && run.screenHeight > 0, "a command line set a screen of no size");
      break;
    case platform::ParseResult::Outcome::Help:
      fuzzsupport::Require(parsed.exitCode() == 0 && !parsed.message.empty(), "--help gave no help");
      break;
    case platform::ParseResult::Outcome::Error:
      fuzzsupport::Require(parsed.exitCode() == 2 && !parsed.message.empty(), "a mistake was not told");
      break;
  }
  return 0;
}
