/*
 * Turns frame timings into the bench report, as printed lines and, when a path is given, as JSON.
 * During the run, BenchWatch::AfterFrame reads the engine's profile, files the frame's update time
 * under the stage in play and marks the frame in the profile with that stage's target count. At
 * the end, ReportBench asks the profile for its densest frames and uses the counts that come back
 * to find the stage names again, so the target count is the key that ties the two halves together.
 */
#include "BenchReport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>

#include <nlohmann/json.hpp>

#include "engine/app/Files.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameMaster.h"
#include "game/core/Stage.h"

namespace velmora_app {
namespace {

// The behaviour types of the report: the costliest, by their time over the run.
constexpr int kBenchReportTypes = 16;

double NsToMs(uint64_t ns) { return static_cast<double>(ns) / 1e6; }

struct BenchFigures {
  double p50 = 0, p99 = 0, max = 0, total = 0;
};

BenchFigures FiguresOf(const engine::ProfileHistogram& h) {
  return {NsToMs(h.PercentileNs(50)), NsToMs(h.PercentileNs(99)), NsToMs(h.maxNs()), NsToMs(h.totalNs())};
}

// Empty input gives zeros, as there would be no largest element to read.
BenchFigures FiguresOfSamples(const std::vector<double>& ms) {
  if (ms.empty()) return {};
  return {platform::FrameStats::Percentile(ms, 50), platform::FrameStats::Percentile(ms, 99),
          *std::max_element(ms.begin(), ms.end()), std::accumulate(ms.begin(), ms.end(), 0.0)};
}

nlohmann::ordered_json BenchJsonOf(const BenchFigures& f) {
  return {{"p50_ms", f.p50}, {"p99_ms", f.p99}, {"max_ms", f.max}, {"total_ms", f.total}};
}

std::string BenchTriple(const BenchFigures& f) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "p50=%.3f p99=%.3f max=%.3f", f.p50, f.p99, f.max);
  return buf;
}

std::string JoinBenchNames(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) {
    if (!out.empty()) out += ',';
    out += n;
  }
  return out;
}

// The sets of the profile as JSON: every phase in the frame's order, then the
// behaviour types.
nlohmann::ordered_json BenchSetJson(const engine::FrameProfile& profile, const engine::ProfileSet& set) {
  nlohmann::ordered_json phases = nlohmann::ordered_json::object();
  for (int i = 0; i < engine::kProfilePhaseCount; ++i)
    phases[engine::ProfilePhaseName(static_cast<engine::ProfilePhase>(i))] =
        BenchJsonOf(FiguresOf(set.phases[static_cast<size_t>(i)]));
  // Started as an empty object, since a profile with no behaviour types would otherwise write null
  // here instead of {}.
  nlohmann::ordered_json types = nlohmann::ordered_json::object();
  for (int i = 0; i < profile.typeCount(); ++i)
    types[profile.TypeName(i)] = BenchJsonOf(FiguresOf(set.types[static_cast<size_t>(i)]));
  return {{"frames", set.frames.count()},
          {"frame", BenchJsonOf(FiguresOf(set.frames))},
          {"phases", phases},
          {"behaviours", types}};
}

}  // namespace

void AddBenchOptions(platform::CommandLine& cli, BenchChoice& choice) {
  cli.AddString("--bench-json", "FILE",
                "with the bench figures, write them as JSON to FILE: frame phases, densest stages, reloads, peak "
                "memory (implies --bench)",
                &choice.jsonPath);
}

// Reads the kernel's peak resident size, given in kB: for "VmHWM:   204800 kB" the 6 characters of
// the key are skipped, strtol stops at the unit, and 204800 / 1024 gives 200. Where there is no
// such file or line the result is 0.
double PeakResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return static_cast<double>(std::strtol(line.c_str() + 6, nullptr, 10)) / 1024.0;
  }
  return 0;
}

// To be called once after each frame, as a second call would add the same frame's figures again.
void BenchWatch::AfterFrame() {
  const engine::FrameProfile& profile = engine_.profile();
  if (engine_.time().frameCount < 1) return;
  // A stage change reloads the scene: its time is the reload's.
  if (const uint64_t load = profile.LastFrameInclusiveNs(engine::ProfilePhase::SceneLoad); load > 0)
    stats_.AddReload(NsToMs(load));
  Velmora::GameMaster* gm = Velmora::GameMaster::IsInstantiated() ? Velmora::GameMaster::Instance() : nullptr;
  Velmora::Stage* stage = gm != nullptr && gm->StartFlag ? gm->Stage() : nullptr;
  if (stage == nullptr) return;
  const std::string& name = stage->gameObject().name();
  auto known = targets_.find(name);
  if (known == targets_.end()) {
    // Targets are the objects in the stage's tree with a tag other than "Untagged", counted the
    // first time the name is seen. The number then stays fixed, so a stage that loses objects in
    // play, or is played again, keeps the same weight.
    int n = 0;
    stage->gameObject().VisitTree(true, [&](const engine::GameObject& go) { n += go.tag() != "Untagged" ? 1 : 0; });
    known = targets_.emplace(name, n).first;
  }
  // The update time, as a window run counts it: the frame less its drawing.
  const uint64_t drawn = profile.LastFrameInclusiveNs(engine::ProfilePhase::Render);
  // A 16 ms frame with 6 ms of drawing adds 10. The min keeps the unsigned subtraction from
  // wrapping round should the drawing exceed the total.
  byStage_[name].push_back(NsToMs(profile.LastFrameTotalNs() - std::min(drawn, profile.LastFrameTotalNs())));
  // Stages with equal counts share one section of the profile.
  engine_.profile().AddLastFrameToSection(known->second);
}

// Maps section weights back to stages: weights {12, 9} pick each stage with 12 or 9 targets, the
// larger count first. `stages` and `targets` run in parallel, while `updateMs` pools the frames of
// the picked stages, so percentiles taken from it are not per stage.
BenchWatch::Densest BenchWatch::DensestStages(const std::vector<int>& weights) const {
  Densest out;
  std::vector<std::pair<int, std::string>> order;
  for (const auto& [name, n] : targets_)
    if (std::find(weights.begin(), weights.end(), n) != weights.end()) order.emplace_back(n, name);
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [n, name] : order) {
    out.stages.push_back(name);
    out.targets.push_back(n);
    auto it = byStage_.find(name);
    if (it != byStage_.end()) out.updateMs.insert(out.updateMs.end(), it->second.begin(), it->second.end());
  }
  return out;
}

// The result tells only whether the JSON was written, and is true when none was asked for;
// RunAutoplayHeadless lets it decide the exit code of a run that went well. Without a watch the
// stage names are missing, but the profile's figures are still reported.
bool ReportBench(engine::Engine& engine, const platform::FrameStats& stats, const BenchWatch* watch,
                 const std::function<void(const std::string&)>& print, const BenchChoice& choice) {
  // Read first, so the memory of the report itself does not raise the peak.
  const double rssPeak = PeakResidentMegabytes();
  print(stats.BenchLine(rssPeak));
  const engine::FrameProfile& profile = engine.profile();
  std::vector<int> weights;
  const engine::ProfileSetPtr dense = profile.Densest(kDensestStageFrames, &weights);
  BenchWatch::Densest densest;
  if (watch != nullptr) densest = watch->DensestStages(weights);
  const BenchFigures denseUpdate = FiguresOfSamples(densest.updateMs);
  if (!densest.stages.empty()) {
    std::string counts;
    for (int n : densest.targets) {
      if (!counts.empty()) counts += ',';
      counts += std::to_string(n);
    }
    char line[1024];
    std::snprintf(line, sizeof line,
                  "bench: densest stages %s (%s targets) frames=%zu update_ms_p99=%.3f update_ms_max=%.3f",
                  JoinBenchNames(densest.stages).c_str(), counts.c_str(), densest.updateMs.size(), denseUpdate.p99,
                  denseUpdate.max);
    print(line);
  }

  // Where the time goes: each phase's own time per frame, over the run and
  // over the densest stages; then the costliest behaviour types.
  const engine::ProfileSet& all = profile.wholeRun();
  // With no dense frames the second column is dropped from the printed rows; the JSON still
  // carries the set.
  const bool haveDense = dense->frames.count() > 0;
  char line[512];
  std::snprintf(line, sizeof line, "bench: phases in ms per frame, all %llu frames%s",
                static_cast<unsigned long long>(all.frames.count()),
                haveDense ? (" | densest " + std::to_string(dense->frames.count()) + " frames").c_str() : "");
  print(line);
  auto row = [&](const char* kind, const std::string& name, const engine::ProfileHistogram& a,
                 const engine::ProfileHistogram* d) {
    std::snprintf(line, sizeof line, "bench: %s %-28s all %s%s%s", kind, name.c_str(),
                  BenchTriple(FiguresOf(a)).c_str(), d != nullptr ? " | densest " : "",
                  d != nullptr ? BenchTriple(FiguresOf(*d)).c_str() : "");
    print(line);
  };
  for (int i = 0; i < engine::kProfilePhaseCount; ++i)
    row("phase", engine::ProfilePhaseName(static_cast<engine::ProfilePhase>(i)), all.phases[static_cast<size_t>(i)],
        haveDense ? &dense->phases[static_cast<size_t>(i)] : nullptr);
  row("phase", "frame", all.frames, haveDense ? &dense->frames : nullptr);
  // Indices are sorted, not histograms, so one index reads the name, the whole-run and the densest
  // figures. The order follows the whole run's total even where the densest frames would rank
  // differently.
  std::vector<int> types(static_cast<size_t>(profile.typeCount()));
  std::iota(types.begin(), types.end(), 0);
  std::sort(types.begin(), types.end(), [&](int a, int b) {
    return all.types[static_cast<size_t>(a)].totalNs() > all.types[static_cast<size_t>(b)].totalNs();
  });
  // The cut applies to the printed rows; the JSON lists every type.
  if (types.size() > static_cast<size_t>(kBenchReportTypes)) types.resize(kBenchReportTypes);
  for (int t : types)
    row("behaviour", profile.TypeName(t), all.types[static_cast<size_t>(t)],
        haveDense ? &dense->types[static_cast<size_t>(t)] : nullptr);

  const std::string& path = choice.jsonPath;
  if (path.empty()) return true;
  std::vector<double> frameMs(stats.updateMs().size());
  // Update and drawing are added frame by frame, 9.5 and 4 giving 13.5, because the percentiles of
  // two separate lists cannot simply be added. A frame without a drawing sample counts 0 for it.
  for (size_t i = 0; i < frameMs.size(); ++i)
    frameMs[i] = stats.updateMs()[i] + (i < stats.renderMs().size() ? stats.renderMs()[i] : 0.0);
  nlohmann::ordered_json doc = {
      {"frames", stats.frames()},
      {"update", BenchJsonOf(FiguresOfSamples(stats.updateMs()))},
      {"render", BenchJsonOf(FiguresOfSamples(stats.renderMs()))},
      {"update_and_render", BenchJsonOf(FiguresOfSamples(frameMs))},
      {"reload", BenchJsonOf(FiguresOfSamples(stats.reloadMs()))},
      {"reloads", stats.reloadMs().size()},
      {"startup_ms", stats.startupMs()},
      {"rss_peak_mb", rssPeak},
      {"densest",
       {{"stages", densest.stages},
        {"targets", densest.targets},
        {"frames", densest.updateMs.size()},
        {"update", BenchJsonOf(denseUpdate)}}},
      {"profile", {{"all", BenchSetJson(profile, all)}, {"densest", BenchSetJson(profile, *dense)}}},
  };
  std::string error;
  // By now the printed report has gone out, so a failed write loses only the JSON.
  if (!engine::files::WriteFileAtomic(path, doc.dump(1) + "\n", &error)) {
    std::fprintf(stderr, "velmora: the bench report was not written to %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

}  // namespace velmora_app
