#pragma once
// RunLog: where one velmora run's log goes. Every line goes to the log file
// (logs/velmora.log in the data directory, capped and rotated); standard
// error gets warnings and errors unless --log-level asks for more, or every
// line with --log-file -. Standard output is left to what tells the run: the
// start line, the stage lines and the closing summary.
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "platform/headless/RunOptions.h"

namespace velmora_app {

class RunLog {
 public:
  explicit RunLog(const platform::RunOptions& options);
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  [[nodiscard]] const std::string& dataDir() const { return dataDir_; }
  /// The log file, or "standard error" when there is none.
  [[nodiscard]] std::string where() const;

  /// "velmora 1.0.0: data in D, log in L, seed N".
  [[nodiscard]] std::string StartLine(uint64_t seed) const;

  /// Prints one line of the run's own story (start, stages, bench, summary)
  /// on standard output and writes it to this run's log file too, so the
  /// file alone tells the whole run in order with the log lines around it.
  void Tell(const std::string& line) const;

 private:
  std::string dataDir_;
  std::shared_ptr<engine::RotatingFileSink> file_;
};

/// What a run did, for its closing line on standard output.
struct RunSummary {
  int stagesAsked = 0;  ///< 0: no autoplay
  int stagesCleared = 0;
  int coins = -1;  ///< the player's coins at the end; -1: unknown
  int frames = -1;
  double gameSeconds = -1;
};

/// "done: 5 of 5 stages cleared, 1234 coins, 93.1 s of game time in 8.2 s;
/// data in D, log in L".
[[nodiscard]] std::string SummaryLine(const RunSummary& summary, double wallSeconds, const RunLog& log);

/// The version the executable reports (`velmora --version`).
[[nodiscard]] const char* VelmoraVersion();

}  // namespace velmora_app
