// "--bench --bench-json FILE" through the built velmora, as scripts/bench
// runs it: an autoplayed headless run writes a JSON report naming every
// frame phase over the whole run and over the densest stages, the stage
// change's reload and the peak memory, and prints the same phases beside
// its bench line; a report that cannot be written fails the run and says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ProcessRun.h"
#include "engine/app/Files.h"
#include "engine/core/FrameProfile.h"

namespace {

namespace fs = std::filesystem;

e2eproc::Command BenchRun(const fs::path& data, const fs::path& report, const fs::path& outputs) {
  return {{e2eproc::VelmoraBinary(), "--headless", "--autoplay", "2", "--seed", "7", "--data-dir", data.string(),
           "--bench-json", report.string()},
          {},
          outputs.string()};
}

void ExpectFigures(const nlohmann::json& figures, const std::string& where) {
  for (const char* key : {"p50_ms", "p99_ms", "max_ms", "total_ms"}) {
    ASSERT_TRUE(figures.contains(key) && figures[key].is_number()) << where << " has no " << key;
    EXPECT_GE(figures[key].get<double>(), 0.0) << where << "." << key;
  }
  EXPECT_LE(figures["p50_ms"].get<double>(), figures["p99_ms"].get<double>()) << where;
  EXPECT_LE(figures["p99_ms"].get<double>(), figures["max_ms"].get<double>()) << where;
}

TEST(BenchJsonE2E, AnAutoplayedRunReportsEveryPhaseOverTheRunAndTheDensestStages) {
  const fs::path work = e2eproc::MakeTempDir("velmora-bench-json");
  ASSERT_FALSE(work.empty());
  const fs::path report = work / "bench.json";
  const auto run = e2eproc::RunSideBySide({BenchRun(work / "data", report, work / "run")}, 300)[0];
  ASSERT_TRUE(run.exited && run.exitCode == 0) << run.Describe();

  // The bench line is still there, with the phases beside it.
  EXPECT_NE(run.out.find("bench: frames="), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" rss_mb="), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("bench: densest stages "), std::string::npos) << run.out;

  nlohmann::json doc;
  ASSERT_NO_THROW(doc = nlohmann::json::parse(e2eproc::ReadAll(report))) << e2eproc::ReadAll(report);
  ASSERT_TRUE(doc.is_object());
  const int frames = doc.value("frames", 0);
  EXPECT_GT(frames, 0);
  EXPECT_GT(doc.value("rss_peak_mb", 0.0), 0.0);
  EXPECT_GE(doc.value("reloads", 0), 1) << "the stage change reloads the scene";
  ExpectFigures(doc["update"], "update");
  ExpectFigures(doc["reload"], "reload");
  ASSERT_TRUE(doc["densest"]["stages"].is_array());
  EXPECT_FALSE(doc["densest"]["stages"].empty());
  EXPECT_GT(doc["densest"]["frames"].get<int>(), 0);

  for (const char* set : {"all", "densest"}) {
    const nlohmann::json& s = doc["profile"][set];
    ASSERT_TRUE(s.is_object()) << set;
    EXPECT_GT(s["frames"].get<int>(), 0) << set;
    ExpectFigures(s["frame"], std::string(set) + ".frame");
    for (int i = 0; i < engine::kProfilePhaseCount; ++i) {
      const char* name = engine::ProfilePhaseName(static_cast<engine::ProfilePhase>(i));
      ASSERT_TRUE(s["phases"].contains(name)) << set << " has no phase " << name;
      ExpectFigures(s["phases"][name], std::string(set) + "." + name);
      EXPECT_NE(run.out.find(std::string("bench: phase ") + name + " "), std::string::npos) << name;
    }
    EXPECT_FALSE(s["behaviours"].empty()) << set;
  }
  // Every frame of the run is in the profile; the game's behaviours show.
  EXPECT_EQ(doc["profile"]["all"]["frames"].get<int>(), frames);
  EXPECT_GT(doc["profile"]["all"]["phases"]["update"]["total_ms"].get<double>(), 0.0);
  bool gameType = false;
  for (const auto& [type, figures] : doc["profile"]["all"]["behaviours"].items())
    gameType = gameType || type.rfind("Velmora::", 0) == 0;
  EXPECT_TRUE(gameType) << doc["profile"]["all"]["behaviours"].dump();
  fs::remove_all(work);
}

TEST(BenchJsonE2E, AReportThatCannotBeWrittenFailsTheRunAndSaysWhere) {
  const fs::path work = e2eproc::MakeTempDir("velmora-bench-json-bad");
  ASSERT_FALSE(work.empty());
  ASSERT_TRUE(engine::files::WriteFileAtomic((work / "blocker").string(), "a file, not a directory"));
  const fs::path report = work / "blocker" / "bench.json";
  e2eproc::Command c = BenchRun(work / "data", report, work / "run");
  c.argv[3] = "1";
  const auto run = e2eproc::RunSideBySide({c}, 300)[0];
  ASSERT_TRUE(run.exited) << run.Describe();
  EXPECT_EQ(run.exitCode, 1) << run.Describe();
  EXPECT_NE(run.err.find("the bench report was not written to " + report.string()), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("bench: frames="), std::string::npos) << "the figures are still printed";
  fs::remove_all(work);
}

}  // namespace
