#pragma once
// What the end-to-end tests that run velmora in a window share: the command
// prefix that gives the run its own X server, and reading a file whole.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace e2etest {

/// Runs what follows under its own Xvfb, for at most five minutes. The
/// software GL driver leaves a few allocations at exit that the leak checker
/// of a sanitizer build cannot name (the driver is unloaded by then), so
/// leaks go unchecked in these runs.
inline constexpr const char* kWindowRunPrefix =
    "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" timeout 300 xvfb-run -a -s '-screen 0 "
    "1024x1024x24' ";

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace e2etest
