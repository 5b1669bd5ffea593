/*
 * Keeps a single status line on a terminal and redraws it in place. Update stores the latest state
 * and draws at a limited rate, while Print wipes the line, tells its own text through the log and
 * draws the status again below it. When not interactive nothing is drawn, so there is nothing to
 * clear.
 */
#include "Progress.h"

#include "RunLog.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora_app {
namespace {

std::string MinutesSeconds(double seconds) {
  // Rounding before the split carries into the minutes: 59.6 becomes 60 and prints as 1:00, not
  // 0:60.
  const long s = std::lround(std::max(0.0, seconds));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
  return buf;
}

}  // namespace

Progress::Progress(int total, bool interactive, const RunLog& log)
    : total_(total), interactive_(interactive), log_(log), start_(std::chrono::steady_clock::now()) {}

Progress::~Progress() { Clear(); }

bool Progress::StdoutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

std::string Progress::Text(int done, const std::string& current, double elapsed) const {
  std::string text =
      std::string("[").append(std::to_string(done)).append("/").append(std::to_string(total_)).append("]");
  if (!current.empty()) text += " " + current;
  text += ", " + MinutesSeconds(elapsed) + " elapsed";
  // Assumes the remaining pieces take the average time so far: 3 of 40 done in 42 s gives 42 / 3 *
  // 37 = 518 s, shown as 8:38. Zero done would divide by zero.
  if (done > 0 && done < total_) text += ", about " + MinutesSeconds(elapsed / done * (total_ - done)) + " left";
  return text;
}

void Progress::Update(int done, const std::string& current) {
  // Stored even if the draw is skipped as too soon, so the next one shows the newest state.
  done_ = done;
  current_ = current;
  Draw(false);
}

void Progress::Print(const std::string& line) {
  Clear();
  log_.Tell(line);
  Draw(true);
}

void Progress::Draw(bool force) {
  if (!interactive_) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  std::printf("\r\033[K%s", Text(done_, current_, elapsed).c_str());
  std::fflush(stdout);
  shown_ = true;
}

void Progress::Clear() {
  if (!shown_) return;
  std::printf("\r\033[K");
  std::fflush(stdout);
  shown_ = false;
}

}  // namespace velmora_app
