#pragma once
// FrameStats: the timings a run collects for its "bench:" line: per-frame
// update and render milliseconds, scene reload milliseconds, start-up time
// and resident memory.
#include <string>
#include <vector>

namespace platform {

class FrameStats {
 public:
  void AddFrame(double updateMs, double renderMs) {
    update_.push_back(updateMs);
    render_.push_back(renderMs);
  }
  void AddReload(double ms) { reload_.push_back(ms); }
  void set_startupMs(double ms) { startupMs_ = ms; }

  [[nodiscard]] int frames() const { return static_cast<int>(update_.size()); }
  [[nodiscard]] const std::vector<double>& updateMs() const { return update_; }
  [[nodiscard]] const std::vector<double>& renderMs() const { return render_; }
  [[nodiscard]] const std::vector<double>& reloadMs() const { return reload_; }
  [[nodiscard]] double startupMs() const { return startupMs_; }
  /// The p-th percentile (0..100) by nearest rank; 0 for no samples.
  [[nodiscard]] static double Percentile(std::vector<double> samples, double p);

  /// "bench: frames=... update_ms_p50=... ... rss_mb=..." with `rssMb`.
  [[nodiscard]] std::string BenchLine(double rssMb) const;

 private:
  std::vector<double> update_, render_, reload_;
  double startupMs_ = 0;
};

/// This process's resident set in MiB (from /proc/self/status), or 0.
[[nodiscard]] double ResidentMegabytes();

}  // namespace platform
