#pragma once
// RunOptions: how one run of an executable goes (window or headless, seed,
// data directory, screenshot, benchmark line). AddRunOptions registers them
// on a CommandLine; the game adds its own options beside them.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "platform/headless/CommandLine.h"

namespace platform {

struct RunOptions {
  /// Persistent data directory; empty: $XDG_DATA_HOME/velmora (or
  /// ~/.local/share/velmora).
  std::string dataDir;
  /// No window: fixed 1/60 s frames on a manual clock, as fast as it goes.
  bool headless = false;
  std::optional<uint64_t> seed;
  /// Render the frames, write this PNG, exit.
  std::string screenshotPath;
  /// Frames to run; 0 means until the window closes (a headless run
  /// defaults to kDefaultHeadlessFrames).
  int frames = 0;
  /// Print one "bench: ..." line at exit.
  bool bench = false;
  /// The game's logical screen in pixels (the window letterboxes it).
  int screenWidth = 540;
  int screenHeight = 960;
  /// What reaches standard error; unset: warnings and errors (everything
  /// when the log file is "-").
  std::optional<engine::LogLevel> logLevel;
  /// The log file; empty: logs/velmora.log in the data directory; "-": no
  /// file, every line on standard error.
  std::string logFile;

  static constexpr int kDefaultHeadlessFrames = 300;
  static constexpr int kDefaultScreenshotFrames = 120;

  /// The frames this run lasts after defaults; 0: until closed.
  [[nodiscard]] int effectiveFrames() const;
};

void AddRunOptions(CommandLine& cli, RunOptions& options);

/// $XDG_DATA_HOME/velmora, else $HOME/.local/share/velmora, else ./velmora-data.
[[nodiscard]] std::string DefaultDataDir();

}  // namespace platform
