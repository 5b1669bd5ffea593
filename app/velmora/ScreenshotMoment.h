#pragma once
// "--screenshot-at MOMENT": instead of after the last of --frames, the
// window run writes its --screenshot picture at a moment of the game and
// exits. The one moment is "coin-flight": while the coins of a cleared
// stage fly from the result board to the HUD counter (with --autoplay, the
// bot gets there by itself).
#include <memory>
#include <string>

#include "platform/headless/CommandLine.h"
#include "platform/headless/RunOptions.h"

namespace engine {
class Engine;
}

namespace velmora_app {

struct ScreenshotMomentChoice {
  std::string moment;  ///< empty: the screenshot follows --frames
};

void AddScreenshotMomentOptions(platform::CommandLine& cli, ScreenshotMomentChoice& choice,
                                const platform::RunOptions& run);
void SetScreenshotMomentChoice(const ScreenshotMomentChoice& choice);
[[nodiscard]] const ScreenshotMomentChoice& GetScreenshotMomentChoice();

/// Watches the frames the engine renders and writes `path` at the chosen
/// moment, then asks the application to quit. Plug it in after the window's
/// renderer (it draws through it); `Written()` tells whether the moment came.
class ScreenshotAtMoment {
 public:
  ScreenshotAtMoment(engine::Engine& engine, std::string path);
  ~ScreenshotAtMoment();
  [[nodiscard]] bool Written() const;
  [[nodiscard]] const std::string& Error() const;

 private:
  struct Backend;
  engine::Engine& engine_;
  std::unique_ptr<Backend> backend_;
};

}  // namespace velmora_app
