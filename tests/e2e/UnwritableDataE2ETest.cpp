// A data directory where the store cannot be written (its ObjectStorage is
// a regular file, which stops the write even for root): the player is told
// once, on screen and in the log, the game goes on and plays on from what it
// keeps in memory, and the file that was there is left as it was.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Files.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/scene/GameScene.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/runtime/RuntimeInitializer.h"
#include "sdk/storage/ObjectStorage.h"
#include "sdk/storage/StorageNotice.h"
#include "velmora/HeadlessRun.h"

namespace {

namespace fs = std::filesystem;

TEST(UnwritableDataE2E, TheStoreThatCannotBeWrittenIsToldOnceAndTheGameGoesOn) {
  const fs::path data = fs::temp_directory_path() / ("velmora-unwritable-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  const std::string blocker = (data / "ObjectStorage").string();
  ASSERT_TRUE(engine::files::WriteFileAtomic(blocker, "not a directory"));

  engine::Log::UseConsole(false);
  engine::ScopedLogCapture log;
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.clock = &clock;
  config.assetsDir = velmora_app::ShippedContentDir();  // the shipped content, as velmora reads it
  config.seed = 7;
  config.dataDir = data.string();
  config.flavour = engine::BuildFlavour::Development;  // no outside ad or consent services needed
  engine::Engine engine(config);
  Tidekit::RuntimeInitializer::InitializeBeforeSceneLoad();
  Velmora::GameScene::Register(engine);
  engine.scenes().LoadSceneNow(Velmora::GameScene::SceneName);

  Velmora::Autoplay::BotOptions options;
  options.stages = 2;
  Velmora::Autoplay::AutoplayBot bot(engine, options);
  std::vector<std::string> stages;
  bot.onStage = [&](const Velmora::Autoplay::StageRecord& r) {
    stages.push_back(Velmora::Autoplay::AutoplayBot::Line(r, options.stageTimeoutSeconds));
  };
  bool noticeSeen = false;
  std::string noticeText;
  for (int frame = 0; frame < 60 * 200 && !bot.Finished(); ++frame) {
    bot.BeforeFrame();
    engine.Step(1.0 / 60);
    bot.AfterFrame();
    if (auto* notice = Tidekit::Storage::StorageNotice::Find(); notice != nullptr && notice->Showing()) {
      noticeSeen = true;
      noticeText = notice->message();
    }
  }

  // The game went on: both stages cleared, the second after the first.
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_EQ(stages[0].rfind("stage 1 cleared: level 1,", 0), 0u) << stages[0];
  EXPECT_EQ(stages[1].rfind("stage 2 cleared: level 2,", 0), 0u) << stages[1];
  // Told once, in the log and on screen, however many saves failed.
  EXPECT_EQ(log->CountContaining("was not saved"), 1);
  EXPECT_EQ(log->CountContaining("The data directory " + data.string() + " cannot be written"), 1);
  EXPECT_TRUE(noticeSeen);
  EXPECT_EQ(noticeText, Tidekit::Storage::ObjectStorage::UnsavedNotice);
  // The banner goes away by itself and takes no touches meanwhile (the bot
  // tapped through both stages under it).
  auto* notice = Tidekit::Storage::StorageNotice::Find();
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->Showing());
  // What was there is left as it was.
  EXPECT_EQ(engine::files::ReadFile(blocker), std::string("not a directory"));

  Tidekit::ProcessStatics::ResetAll();
  engine.Shutdown();
  engine::Log::UseConsole(true);
  fs::remove_all(data);
}

// The executable as a player runs it: it plays on, tells the failure once
// in its log, and a headless run ends with an error instead of success.
TEST(UnwritableDataE2E, AHeadlessRunWhoseProgressIsNotKeptFails) {
  const std::string velmora = VELMORA_BINARY_DIR "/bin/velmora";
  ASSERT_TRUE(fs::exists(velmora)) << velmora;
  std::string data = (fs::temp_directory_path() / "velmora-unsaved-XXXXXX").string();
  ASSERT_NE(mkdtemp(data.data()), nullptr);
  ASSERT_TRUE(engine::files::WriteFileAtomic((fs::path(data) / "ObjectStorage").string(), "not a directory"));
  // The paths are ours (no quote in them); the log goes to stderr, joined here.
  const std::string command = "'" + velmora + "' --headless --autoplay 2 --seed 7 --data-dir '" + data + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status << "\n" << out;
  auto count = [&](const std::string& what) {
    int n = 0;
    for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("stage 2 cleared: level 2,"), 1) << out;
  EXPECT_EQ(count("was not saved"), 1) << out;
  EXPECT_EQ(count("velmora: the progress of this run could not be saved"), 1) << out;
  fs::remove_all(data);
}

}  // namespace
