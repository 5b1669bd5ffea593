/*
 * Binds the run options to the parser and works out the defaults that depend on several of them.
 * Handlers check one value each and write it straight into the caller's RunOptions, returning an
 * error text on refusal. Rules that span options are registered as checks, which see the struct
 * after all arguments were read. The frame count and the data directory have their fallbacks in
 * functions of their own, to be asked after parsing.
 */
#include "platform/headless/RunOptions.h"

#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {

// The length test must come first: with a shorter text the subtraction would wrap and substr would
// throw.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string ParseScreen(std::string_view v, RunOptions& o) {
  auto x = v.find('x');
  int64_t w = 0, h = 0;
  // Splits at the first x, so 540x960 gives 540 and 960. In 540x960x2 the height part is 960x2,
  // which whole-text parsing refuses.
  if (x == std::string_view::npos || !CommandLine::ParseInt64(v.substr(0, x), w) ||
      !CommandLine::ParseInt64(v.substr(x + 1), h))
    return "--screen needs WIDTHxHEIGHT in pixels, like 540x960, not '" + std::string(v) + "'";
  // The range is tested on the 64-bit values, before the casts to int, so a huge number cannot
  // wrap into range. Both fields are written only once both sides are good.
  if (w < 64 || h < 64 || w > 8192 || h > 8192)
    return "--screen sides must be between 64 and 8192 pixels, not " + std::string(v);
  o.screenWidth = static_cast<int>(w);
  o.screenHeight = static_cast<int>(h);
  return {};
}

// A content directory must be a folder that holds at least the stage tables.
std::string CheckContentDir(const std::string& dir, std::string_view from) {
  // With an error_code, is_directory returns false instead of throwing, so a path that cannot be
  // examined ends up as an ordinary error text.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return std::string(from) + ": '" + dir + "' is not a directory";
  if (!std::filesystem::is_directory(std::filesystem::path(dir) / "text", ec))
    return std::string(from) + ": '" + dir + "' has no text/ folder; give a folder laid out as assets/";
  return {};
}

}  // namespace

int RunOptions::effectiveFrames() const {
  // An explicit count wins over the defaults. The screenshot default comes next because such a run
  // must end by itself to write its picture.
  if (frames > 0) return frames;
  if (!screenshotPath.empty()) return kDefaultScreenshotFrames;
  if (headless) return kDefaultHeadlessFrames;
  return 0;
}

// The handlers and checks hold references to o, so it must stay alive and in place for as long as
// cli may parse.
void AddRunOptions(CommandLine& cli, RunOptions& o) {
  cli.AddString("--data-dir", "DIR", "persistent data directory (default $XDG_DATA_HOME/velmora)", &o.dataDir);
  cli.AddString("--content-dir", "DIR",
                "content laid out as assets/ (stage tables, layouts, localization, Settings/) instead of the "
                "built-in one; also $" +
                    std::string(kContentDirVariable),
                &o.contentDir);
  cli.AddFlag("--headless", "no window: fixed 1/60 s frames, as fast as the machine goes", &o.headless);
  cli.AddValue("--seed", "N", "seed of the run's randomness", [&o](std::string_view v) -> std::string {
    uint64_t n = 0;
    if (!CommandLine::ParseUInt64(v, n))
      return "--seed needs a non-negative whole number, not '" + std::string(v) + "'";
    o.seed = n;
    return {};
  });
  cli.AddValue("--screenshot", "FILE.png", "render the frames, write the last one to FILE.png and exit",
               [&o](std::string_view v) -> std::string {
                 // The size test refuses a bare .png, which has the ending but no name before it.
                 if (!EndsWith(v, ".png") || v.size() <= 4)
                   return "--screenshot needs a file name ending in .png, not '" + std::string(v) + "'";
                 o.screenshotPath = std::string(v);
                 return {};
               });
  // The minimum of 1 keeps 0 free to mean that no count was given, which effectiveFrames relies
  // on.
  cli.AddInt("--frames", "N", "run N frames and exit (headless default 300, screenshot default 120)", &o.frames, 1,
             100000000);
  cli.AddFlag("--bench", "print one 'bench: ...' line of frame timings at exit", &o.bench);
  cli.AddValue("--screen", "WxH", "the game's logical screen in pixels (default 540x960)",
               [&o](std::string_view v) { return ParseScreen(v, o); });
  cli.AddValue("--log-level", "LEVEL",
               "what the log shows on standard error: debug, info, warning or error (default warning)",
               [&o](std::string_view v) -> std::string {
                 o.logLevel = engine::ParseLogLevel(v);
                 if (!o.logLevel)
                   return "--log-level needs debug, info, warning or error, not '" + std::string(v) + "'";
                 return {};
               });
  cli.AddString("--log-file", "FILE",
                "the log file (default logs/velmora.log in the data directory; '-': every line to standard error)",
                &o.logFile);
  // Being a check and not part of a handler, this works whichever of the two options comes first.
  cli.AddCheck([&o]() -> std::string {
    if (o.headless && !o.screenshotPath.empty()) return "--screenshot needs a window; it cannot go with --headless";
    return {};
  });
  // The variable counts only when the option is not given.
  cli.AddCheck([&o]() -> std::string {
    if (!o.contentDir.empty()) return CheckContentDir(o.contentDir, "--content-dir");
    const char* variable = std::getenv(kContentDirVariable);
    // An empty variable counts as unset, so clearing it brings back the built-in content.
    if (variable == nullptr || *variable == '\0') return {};
    // Stored in the options so that later readers find the folder in contentDir, whichever source
    // named it.
    o.contentDir = variable;
    return CheckContentDir(o.contentDir, std::string("$") + kContentDirVariable);
  });
}

std::string DefaultDataDir() {
  // An empty variable is passed over like a missing one; otherwise the path would become /velmora
  // at the file system root. The last fallback is relative to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/velmora";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/velmora";
  return "velmora-data";
}

}  // namespace platform
