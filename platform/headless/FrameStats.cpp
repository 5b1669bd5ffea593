/*
 * Turns collected timing samples into the one-line benchmark summary, and reads this process's
 * memory use from the Linux proc file system.
 */
#include "platform/headless/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace platform {

double FrameStats::Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  // Nearest rank: the smallest sample with at least p% of samples at or below it.
  double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(samples.size()));
  // Ranks count from 1 and indexes from 0: 120 samples at p = 99 give ceil(118.8) = 119, so index
  // 118. Rank 0, from p = 0, is caught first because subtracting 1 would wrap the unsigned index.
  size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
  return samples[std::min(index, samples.size() - 1)];
}

std::string FrameStats::BenchLine(double rssMb) const {
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "bench: frames=%d update_ms_p50=%.3f update_ms_p99=%.3f render_ms_p50=%.3f render_ms_p99=%.3f "
                "reload_ms_p50=%.3f startup_ms=%.1f rss_mb=%.1f",
                frames(), Percentile(update_, 50), Percentile(update_, 99), Percentile(render_, 50),
                Percentile(render_, 99), Percentile(reload_, 50), startupMs_, rssMb);
  return buf;
}

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      // strtol skips the blanks after the six-character label and stops at the unit, leaving the
      // kB count.
      long kb = std::strtol(line.c_str() + 6, nullptr, 10);
      return static_cast<double>(kb) / 1024.0;
    }
  }
  return 0;
}

}  // namespace platform
