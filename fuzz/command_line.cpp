// velmora's command line, with every option the program registers, in the
// order main() registers them. The input is the arguments, separated by NUL
// bytes. Any arguments: no crash; a mistake is told in words with exit code
// 2; --help gives the help text.
#include "velmora/AppServices.h"
#include "velmora/Autoplay.h"
#include "velmora/Scenes.h"
#include "velmora/ScreenshotMoment.h"
#include "fuzz/FuzzSupport.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/RunOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::QuietLog();
  std::vector<std::string> args = fuzzsupport::Pieces(fuzzsupport::Text(data, size), 32);
  args.insert(args.begin(), "velmora");

  platform::RunOptions run;
  platform::CommandLine cli("velmora", "Velmora, the ear doctor.");
  platform::AddRunOptions(cli, run);
  velmora_app::SceneChoice scenes;
  cli.AddFlag("--demo", "show the demo scene instead of the game", &scenes.demo);
  cli.AddString("--remote-config", "URL", "fetch remote configuration from URL", &scenes.remoteConfigUrl);
  velmora_app::AppServiceOptions services;
  velmora_app::AddAppServiceOptions(cli, services);
  velmora_app::AutoplayChoice autoplay;
  velmora_app::AddAutoplayOptions(cli, autoplay);
  velmora_app::ScreenshotMomentChoice shotMoment;
  velmora_app::AddScreenshotMomentOptions(cli, shotMoment, run);

  const platform::ParseResult parsed = cli.Parse(args);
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
