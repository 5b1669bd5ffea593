/*
 * Chooses where a run's log lines go and words its start and closing lines. The constructor sets
 * the process-wide console level and, if a file opens, adds it as a log sink; the destructor
 * undoes the sink.
 */
#include "RunLog.h"

#include <cstdio>

#ifndef VELMORA_VERSION
// Used only when the build defines no version.
#define VELMORA_VERSION "0.0.0"
#endif

namespace velmora_app {

void RunLog::Tell(const std::string& line) const {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  // Written straight to the file's sink, so the line does not pass through the console level.
  if (file_) file_->Write(engine::LogLevel::Info, line);
}

const char* VelmoraVersion() { return VELMORA_VERSION; }

RunLog::RunLog(const platform::RunOptions& options)
    : dataDir_(options.dataDir.empty() ? platform::DefaultDataDir() : options.dataDir) {
  // A dash means no file at all: file_ stays null and the console level drops to Debug unless one
  // was given.
  if (options.logFile == "-") {
    engine::Log::SetConsoleLevel(options.logLevel.value_or(engine::LogLevel::Debug));
    return;
  }
  const std::string path = options.logFile.empty() ? dataDir_ + "/logs/velmora.log" : options.logFile;
  std::string error;
  // A null result is not fatal; the run goes on with the console at Info and a warning that
  // carries the error.
  file_ = engine::RotatingFileSink::Open(path, engine::RotatingFileSink::kDefaultMaxBytes, &error);
  if (file_) {
    engine::Log::AddSink(file_);
    engine::Log::SetConsoleLevel(options.logLevel.value_or(engine::LogLevel::Warning));
    return;
  }
  // Without a file the lines have nowhere else to go.
  engine::Log::SetConsoleLevel(options.logLevel.value_or(engine::LogLevel::Info));
  engine::Log::Warning("velmora: the log goes to standard error: " + error);
}

RunLog::~RunLog() {
  // The sink is shared with the global log, so it must be taken out there too, not just released
  // here.
  if (file_) engine::Log::RemoveSink(file_);
  engine::Log::SetConsoleLevel(engine::LogLevel::Debug);
}

std::string RunLog::where() const { return file_ ? file_->path() : std::string("standard error"); }

std::string RunLog::StartLine(uint64_t seed) const {
  return std::string("velmora ") + VelmoraVersion() + ": data in " + dataDir_ + ", log in " + where() + ", seed " +
         std::to_string(seed);
}

std::string SummaryLine(const RunSummary& s, double wallSeconds, const RunLog& log) {
  auto fixed1 = [](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return std::string(buf);
  };
  std::string line = "done: ";
  if (s.stagesAsked > 0)
    line += std::to_string(s.stagesCleared) + " of " + std::to_string(s.stagesAsked) + " stages cleared, ";
  // Negative means unknown and is left out, whereas 0 is a real figure and is printed.
  if (s.frames >= 0) line += std::to_string(s.frames) + " frames, ";
  if (s.coins >= 0) line += std::to_string(s.coins) + " coins, ";
  if (s.gameSeconds >= 0) line += fixed1(s.gameSeconds) + " s of game time, ";
  line += fixed1(wallSeconds) + " s in all; data in " + log.dataDir() + ", log in " + log.where();
  return line;
}

}  // namespace velmora_app
