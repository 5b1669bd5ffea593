#pragma once
// "--screenshot-at MOMENT": instead of after the last of --frames, the
// window run writes its --screenshot picture at a moment of the game and
// exits. The moments (`ScreenshotMomentNames`):
//   coin-flight     the coins of a cleared stage on their way from the result
//                   board to the HUD counter
//   interstitial    a full-screen interstitial ad, a second after it came up
//   rewarded        a rewarded ad, a second after it came up
//   pre-ads-dialog  the dialog that announces an interstitial
//   roulette        the clear screen's bonus roulette, its wheel turning
//   second-ear      the second ear of a group, in play
//   third-ear       the third ear of a group, in play
//   room-view       the clinic room view, opened from the start screen
//   skin-screen     the tool skin screen, opened from the start screen
//   start-screen    the start screen, the patient in the chair
//   loading         the loading screen (while remote configuration is awaited)
// With --autoplay the bot plays to the moments of play by itself; the room
// view, the skin screen and the start screen are opened with taps on the buttons that lead to
// them (the start screen's, or BACK first from the room view a later stage
// opens on), as a player opens them. The loading screen is there only while
// remote configuration is awaited (--remote-config).
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/CommandLine.h"
#include "platform/headless/RunOptions.h"

namespace engine {
class Engine;
}

namespace velmora_app {

struct ScreenshotMomentChoice {
  std::string moment;  ///< empty: the screenshot follows --frames
};

/// Every name "--screenshot-at" takes.
[[nodiscard]] const std::vector<std::string>& ScreenshotMomentNames();

void AddScreenshotMomentOptions(platform::CommandLine& cli, ScreenshotMomentChoice& choice,
                                const platform::RunOptions& run);

/// Watches the frames the engine renders and writes `path` at the chosen
/// moment, then asks the application to quit. Plug it in after the window's
/// renderer (it draws through it); `Written()` tells whether the moment came.
class ScreenshotAtMoment {
 public:
  ScreenshotAtMoment(engine::Engine& engine, std::string path, const ScreenshotMomentChoice& choice);
  ~ScreenshotAtMoment();
  [[nodiscard]] bool Written() const;
  [[nodiscard]] const std::string& Error() const;

 private:
  struct Backend;
  engine::Engine& engine_;
  std::unique_ptr<Backend> backend_;
};

}  // namespace velmora_app
