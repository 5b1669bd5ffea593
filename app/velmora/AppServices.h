#pragma once
// The outside services of a velmora run, plugged into the SDK before its
// start-up: the phone the desktop stands in for, its vibrator, analytics,
// attribution and remote configuration, the local ad network, the consent
// platform, HTTP, URL opening, local notifications, push messaging and
// video playback. AppServices owns them for the run and unplugs them when it
// goes (after the SDK's run has ended, SdkRun, and before the engine).
//
// Its options: the --device-* facts, and for headless runs
// "--suspend-at SECONDS" (the app goes to the background after that much
// game time; without --resume-after the run ends there, as a phone left in
// the background) and "--resume-after SECONDS" (the time spent in the
// background, on the run's clock, before the app comes back and the run
// goes on).
#include <memory>
#include <string>

#include "platform/headless/CommandLine.h"
#include "platform/headless/FrameStats.h"
#include "platform/headless/services/DeviceProfile.h"

namespace engine {
class Engine;
class ManualClock;
}  // namespace engine

namespace velmora_app {

struct RunConfig;

struct AppServiceOptions {
  platform::DeviceOptions device;
  /// Seconds of game time before the app is suspended; below 0: never.
  double suspendAt = -1;
  /// Seconds in the background before it resumes; below 0: it does not.
  double resumeAfter = -1;
};

void AddAppServiceOptions(platform::CommandLine& cli, AppServiceOptions& options);

class AppServices {
 public:
  /// The services of a run of `config` (its device facts, its remote
  /// configuration URL, its autoplay bot in front of the ad screen).
  /// `headless`: nothing is launched outside (links are only recorded) and
  /// the consent form answers itself.
  AppServices(engine::Engine& engine, const RunConfig& config, bool headless);
  ~AppServices();
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

 private:
  struct Held;
  std::unique_ptr<Held> held_;
};

/// The headless frames of a run with the options' suspension: `frames`
/// frames in the foreground (at least up to the suspension), the time in
/// the background on `clock` with no frames, then the rest after the
/// resume. Returns the frames run.
int RunHeadlessFrames(engine::Engine& engine, engine::ManualClock& clock, int frames, platform::FrameStats* stats,
                      const AppServiceOptions& options);

}  // namespace velmora_app
