// The saved mute and the drill's fading strikes.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/PlayerPrefs.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "game/core/MySoundManager.h"
#include "sdk/core/ProcessStatics.h"

namespace {

Velmora::MySoundManager& MakeManager() {
  auto& root = engine::GameObject::Create("MySoundManager");
  auto& m = root.AddComponent<Velmora::MySoundManager>();
  for (const char* name : {"Earwax", "Drill"}) {
    auto& source = engine::GameObject::Create(name, &root.transform()).AddComponent<engine::AudioSource>();
    source.clip = engine::AudioClip::Create(name, 1.0f);
    source.playOnAwake = false;
    (std::string(name) == "Earwax" ? m._Earwax : m._Drill) = &source;
  }
  return m;
}

TEST(MySoundManagerTest, MuteIsSavedAndAppliedOnTheNextRun) {
  engine::TestHost::Options options;
  std::string dir;
  {
    engine::TestHost first;
    dir = first.dataDir();
    auto& m = MakeManager();
    first.Step();
    EXPECT_FALSE(m.Mute());  // nothing saved: sound on
    m.SetMute(true);
    EXPECT_TRUE(m.Mute());
    EXPECT_TRUE(m.Drill()->mute());
    // Saves reach the disk on the writer's thread; the copy stands for the
    // next run after the app was put away, which flushes them.
    ASSERT_TRUE(first.engine().prefs().Flush());
    options.dataDir = dir + "-copy";
    std::filesystem::create_directories(options.dataDir);
    std::filesystem::copy(dir, options.dataDir, std::filesystem::copy_options::recursive);
    first.engine().Shutdown();
  }
  Tidekit::ProcessStatics::ResetAll();
  engine::TestHost second(options);
  auto& m = MakeManager();
  second.Step();
  EXPECT_TRUE(m.Mute());
  EXPECT_TRUE(m.Drill()->mute());
  second.engine().Shutdown();
  std::filesystem::remove_all(options.dataDir);
}

TEST(MySoundManagerTest, EachDrillStrikeRestartsTheFadeFromItsVolume) {
  engine::TestHost host;
  auto& m = MakeManager();
  host.Step();
  m.PalyDrill();
  EXPECT_FLOAT_EQ(m.Drill()->volume(), 0.1f);
  EXPECT_TRUE(m.Drill()->isPlaying());
  host.StepSeconds(0.5);
  const float halfway = m.Drill()->volume();
  EXPECT_LT(halfway, 0.1f);
  EXPECT_GT(halfway, 0.0f);
  m.PalyDrill();
  EXPECT_FLOAT_EQ(m.Drill()->volume(), 0.1f);
  host.StepSeconds(0.5);
  EXPECT_NEAR(m.Drill()->volume(), halfway, 0.01f);  // the old fade no longer pulls it down
  host.StepSeconds(0.6);
  EXPECT_NEAR(m.Drill()->volume(), 0.0f, 1e-4f);
  host.engine().Shutdown();
}

}  // namespace
