// What a run owns ends with it: the SDK's run (started by name in the run,
// ended when the run goes, not at the process's exit), the options it was
// given (nothing of one run's command line reaches the next), and its log
// file (a run's own lines go to its file, however many runs are open).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/GameMaster.h"
#include "sdk/runtime/RuntimeInitializer.h"
#include "velmora/HeadlessRun.h"
#include "velmora/RunConfig.h"
#include "velmora/RunLog.h"

namespace apptest {
namespace {

// A fresh directory, removed with it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "velmora-app-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("cannot make " + templ);
    path_ = templ;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RunScope : public ::testing::Test {
 protected:
  RunScope() { engine::Log::UseConsole(false); }
  ~RunScope() override { engine::Log::UseConsole(true); }

  velmora_app::RunConfig Headless(const ScratchDir& data) {
    velmora_app::RunConfig config;
    config.run.headless = true;
    config.run.seed = 3;
    config.run.dataDir = data.path();
    return config;
  }
};

TEST_F(RunScope, EachRunStartsTheSdkForItsGameAndEndsItsRunWhenItGoes) {
  const struct {
    bool demo;
    const char* scene;
    bool sdkStarted;
  } runs[] = {{false, "Game", true}, {true, "Demo", false}, {false, "Game", true}};
  for (const auto& r : runs) {
    ScratchDir data;
    velmora_app::RunConfig config = Headless(data);
    config.scenes.demo = r.demo;
    {
      velmora_app::HeadlessRun run(config);
      run.engine().Step(1.0 / 60.0);
      EXPECT_EQ(run.engine().scenes().GetActiveScene().name(), r.scene) << "demo " << r.demo;
      EXPECT_EQ(Tidekit::RuntimeInitializer::HasRun(), r.sdkStarted) << "demo " << r.demo;
      EXPECT_EQ(Velmora::GameMaster::IsInstantiated(), !r.demo);
    }
    EXPECT_FALSE(Tidekit::RuntimeInitializer::HasRun()) << "the SDK's run outlived the run, demo " << r.demo;
  }
}

TEST_F(RunScope, ARunsLinesGoToItsOwnLogFileWhileAnotherRunIsOpen) {
  ScratchDir first, second;
  velmora_app::RunConfig one = Headless(first);
  velmora_app::RunConfig two = Headless(second);
  {
    const velmora_app::RunLog logOne(one.run);
    const velmora_app::RunLog logTwo(two.run);
    logOne.Tell("told by the first run");
    logTwo.Tell("told by the second run");
  }
  const std::string fileOne = ReadAll(first.path() + "/logs/velmora.log");
  const std::string fileTwo = ReadAll(second.path() + "/logs/velmora.log");
  EXPECT_NE(fileOne.find("told by the first run"), std::string::npos) << fileOne;
  EXPECT_EQ(fileOne.find("told by the second run"), std::string::npos) << fileOne;
  EXPECT_NE(fileTwo.find("told by the second run"), std::string::npos) << fileTwo;
  EXPECT_EQ(fileTwo.find("told by the first run"), std::string::npos) << fileTwo;
}

}  // namespace
}  // namespace apptest
