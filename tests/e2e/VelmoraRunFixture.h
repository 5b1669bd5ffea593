#pragma once
// A headless velmora run for the end-to-end tests, set up by the app's own
// code (velmora_app::HeadlessRun: the executable's services, scenes and
// start-up) on a fresh data directory that goes with it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "velmora/HeadlessRun.h"
#include "velmora/RunConfig.h"

namespace e2e {

class VelmoraRun {
 public:
  explicit VelmoraRun(uint64_t seed) : dataDir_(MakeDataDir()) {
    velmora_app::RunConfig config;
    config.run.headless = true;
    config.run.seed = seed;
    config.run.dataDir = dataDir_;
    run_ = std::make_unique<velmora_app::HeadlessRun>(config);
  }
  ~VelmoraRun() {
    run_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }
  VelmoraRun(const VelmoraRun&) = delete;
  VelmoraRun& operator=(const VelmoraRun&) = delete;

  [[nodiscard]] engine::Engine& engine() { return run_->engine(); }
  [[nodiscard]] const std::string& dataDir() const { return dataDir_; }

 private:
  static std::string MakeDataDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "velmora-e2e-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("cannot make a data directory under " + templ);
    return templ;
  }

  std::string dataDir_;
  std::unique_ptr<velmora_app::HeadlessRun> run_;
};

}  // namespace e2e
