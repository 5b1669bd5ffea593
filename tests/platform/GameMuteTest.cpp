// The saved "Mute" through the real path: the shipped scene's sound manager,
// the engine's audio sources and the desktop mixer (on SDL's dummy audio
// driver, which plays to no device but mixes like a real one). Muted, the
// music and every clip reach the mixer at volume 0; unmuted, they sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MySoundManager.h"
#include "game/ui/StartButton.h"
#include "game/ui/UIManager.h"
#include "platform/desktop/audio/MixerAudioBackend.h"
#include "tests/game/GameSceneFixture.h"

namespace {

using platform::desktop::MixerAudioBackend;

class GameMuteTest : public gametest::GameSceneFixture {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    mixer = MixerAudioBackend::Open(&error);
    // SDL's dummy driver needs no sound card: a mixer that does not open is
    // the backend's fault, not the machine's.
    ASSERT_TRUE(mixer) << error;
    host.engine().SetAudioBackend(mixer.get());
  }
  void TearDown() override {
    host.engine().SetAudioBackend(nullptr);
    mixer.reset();
  }

  /// The mixer volumes (0..128) of the channels sounding `clip` now.
  std::vector<int> Volumes(const std::string& clip) const {
    std::vector<int> volumes;
    for (const MixerAudioBackend::Sounding& s : mixer->SoundingChannels())
      if (s.clip == clip) volumes.push_back(s.volume);
    return volumes;
  }
  void TapStart() {
    auto* rt = Velmora::UIManager::Instance()->StartButton()->gameObject().GetComponent<engine::RectTransform>();
    host.Tap(rt->screenRect().center());
  }

  std::unique_ptr<MixerAudioBackend> mixer;
};

TEST_F(GameMuteTest, MutedTheMusicAndTheTapsReachTheMixerSilentUnmutedTheySound) {
  engine::PlayerPrefs::Current().SetInt(std::string(Velmora::MySoundManager::MuteKey), 1);
  LoadGame();
  ASSERT_TRUE(StepToStartButton());
  EXPECT_EQ(Volumes("Music"), std::vector<int>{0});
  TapStart();
  EXPECT_EQ(Volumes("Tap"), std::vector<int>{0});

  // The same setting, turned off while the game runs.
  Velmora::MySoundManager::Instance()->SetMute(false);
  EXPECT_EQ(engine::PlayerPrefs::Current().GetInt(std::string(Velmora::MySoundManager::MuteKey), -1), 0);
  const std::vector<int> music = Volumes("Music");
  ASSERT_EQ(music.size(), 1u) << "still the one loop";
  EXPECT_GT(music[0], 0);
  Velmora::MySoundManager::PlayOnce(&Velmora::MySoundManager::Fanfare);
  ASSERT_EQ(Volumes("Fanfare").size(), 1u);
  EXPECT_GT(Volumes("Fanfare")[0], 0);
  Velmora::MySoundManager::Instance()->SetMute(true);
  EXPECT_EQ(Volumes("Music"), std::vector<int>{0});
  EXPECT_EQ(Volumes("Fanfare"), std::vector<int>{0}) << "a clip already sounding falls silent too";
}

TEST_F(GameMuteTest, WithNothingSavedTheMusicAndTheStartTapSound) {
  LoadGame();
  ASSERT_TRUE(StepToStartButton());
  const std::vector<int> music = Volumes("Music");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_GT(music[0], 0);
  TapStart();
  const std::vector<int> tap = Volumes("Tap");
  ASSERT_EQ(tap.size(), 1u);
  EXPECT_GT(tap[0], 0);
}

}  // namespace
