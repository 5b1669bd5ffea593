#pragma once
// What "--bench" prints besides its "bench:" line, and "--bench-json FILE":
// where the update time goes by engine phase (and by behaviour type), as
// p50/p99/max over the whole run and over the densest stages, the peak
// resident memory, and the reload times of the stage changes.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/CommandLine.h"
#include "platform/headless/FrameStats.h"

namespace engine {
class Engine;
}

namespace velmora_app {

struct BenchChoice {
  /// "--bench-json FILE": the report as JSON (implies --bench).
  std::string jsonPath;
};

void AddBenchOptions(platform::CommandLine& cli, BenchChoice& choice);

/// The peak resident set of this process in MiB (VmHWM), or 0.
[[nodiscard]] double PeakResidentMegabytes();

/// The densest stages are taken from the most targets down until they hold
/// at least this many in-play frames, so that their p99 means something.
inline constexpr size_t kDensestStageFrames = 1000;

/// Watches an autoplayed run frame by frame: which stage is in play and how
/// many targets it started with (the frame goes to that stage's section of
/// the frame profile), and the scene reload of each stage change.
class BenchWatch {
 public:
  /// Reloads go to `stats`.
  BenchWatch(engine::Engine& engine, platform::FrameStats& stats) : engine_(engine), stats_(stats) {}
  /// After each frame (or before the next one starts its updates).
  void AfterFrame();

  struct Densest {
    std::vector<std::string> stages;
    std::vector<int> targets;
    std::vector<double> updateMs;  ///< their in-play frames' update times
  };
  /// The stages of the heaviest profile sections, as the profile took them.
  [[nodiscard]] Densest DensestStages(const std::vector<int>& weights) const;

 private:
  engine::Engine& engine_;
  platform::FrameStats& stats_;
  std::map<std::string, std::vector<double>> byStage_;
  std::map<std::string, int> targets_;
};

/// Prints the bench line (rss_mb the peak), the densest-stage line and the
/// phase lines through `print`, and writes the JSON file when `choice` asks
/// for one. Returns false (having said why on stderr) when the file cannot
/// be written.
bool ReportBench(engine::Engine& engine, const platform::FrameStats& stats, const BenchWatch* watch,
                 const std::function<void(const std::string&)>& print, const BenchChoice& choice);

}  // namespace velmora_app
