#pragma once
// What the fuzz targets share: the input as text or as NUL-separated pieces,
// a check that stops the run with a message (libFuzzer keeps the input),
// a scratch directory of this process, and one test engine for the targets
// whose code reads the running engine (resources, clock, log, stores).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TestHost.h"

namespace fuzzsupport {

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

/// The input split at NUL bytes (an empty input is one empty piece).
inline std::vector<std::string> Pieces(std::string_view text, size_t maxPieces = 64) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '\0' && out.size() < maxPieces) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

/// A property the code promises did not hold: print and abort, so that
/// libFuzzer keeps the input as a crash.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void Require(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

/// A directory of this process's own, made on first use (under $TMPDIR)
/// and removed at exit.
inline const std::string& ScratchDir() {
  // Never destroyed, so the exit handler can still read it.
  static const std::string* dir = [] {
    auto* path = new std::string(
        (std::filesystem::temp_directory_path() / ("velmora-fuzz-" + std::to_string(::getpid()))).string());
    std::filesystem::create_directories(*path);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchDir(), ec);
    });
    return path;
  }();
  return *dir;
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// No log on the console: the targets' inputs are mostly wrong on purpose.
inline void QuietLog() {
  static const bool done = [] {
    engine::Log::UseConsole(false);
    return true;
  }();
  (void)done;
}

/// One engine on a manual clock for the whole process, its log captured
/// (and emptied by NextInput, so a long run does not grow it). Never
/// destroyed: the process ends with the fuzzer.
inline engine::TestHost& Host() {
  static engine::TestHost* host = [] {
    engine::TestHost::Options options;
    options.dataDir = ScratchDir() + "/data";
    std::filesystem::create_directories(options.dataDir);
    return new engine::TestHost(options);
  }();
  return *host;
}

/// Call at the start of each input of a target that uses Host().
inline void NextInput() { Host().log().Clear(); }

}  // namespace fuzzsupport
