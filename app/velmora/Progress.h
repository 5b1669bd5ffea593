#pragma once
// Progress of long work on standard output. On a terminal, one line that
// updates in place: "[3/40] stage 4 (Stage0401), 0:42 elapsed, about 9:10
// left"; the work's own lines are printed above it. When the output is not
// a terminal (a pipe, a file, a test) only the work's own lines are printed,
// plus a plain progress line now and then if the work asks for them.
#include <chrono>
#include <string>

namespace velmora_app {

class RunLog;

class Progress {
 public:
  /// `total` pieces of work; `interactive` is normally whether stdout is a
  /// terminal. The work's own lines are told through `log`.
  Progress(int total, bool interactive, const RunLog& log);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  [[nodiscard]] static bool StdoutIsTerminal();
  [[nodiscard]] bool interactive() const { return interactive_; }

  /// The piece under way, by name; redraws at most ten times a second.
  void Update(int done, const std::string& current);
  /// One of the work's own lines, printed above the progress line.
  void Print(const std::string& line);
  /// "[3/40] Stage0401, 0:42 elapsed, about 9:10 left" (no estimate before
  /// the first piece is done).
  [[nodiscard]] std::string Text(int done, const std::string& current, double elapsedSeconds) const;

 private:
  void Draw(bool force);
  void Clear();

  int total_;
  bool interactive_;
  const RunLog& log_;
  int done_ = 0;
  std::string current_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace velmora_app
