#pragma once
// A velmora run's log file (logs/velmora.log in its data directory) as the
// end-to-end tests read it: the run's own lines (start, stages, summary) and
// every log line of the game and the SDK, in order, each without the time
// stamp and level letter the file puts before it.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace e2elog {

inline std::filesystem::path RunLogPath(const std::filesystem::path& dataDir) {
  return dataDir / "logs" / "velmora.log";
}

/// "2026-12-25 08:59:01.123 I text" -> "text"; a line in another form is
/// kept whole.
inline std::vector<std::string> RunLogLines(const std::filesystem::path& dataDir) {
  static const std::regex stamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} [DIWE] )");
  std::vector<std::string> lines;
  std::ifstream in(RunLogPath(dataDir));
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, stamp)) line.erase(0, m.length(0));
    lines.push_back(line);
  }
  return lines;
}

inline std::string RunLogText(const std::filesystem::path& dataDir) {
  std::string text;
  for (const auto& line : RunLogLines(dataDir)) text += line + "\n";
  return text;
}

}  // namespace e2elog
