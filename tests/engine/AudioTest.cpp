/*
 * Plays AudioSource components against a NullAudioBackend and compares what the sources report
 * with the voices the backend holds. The fixture connects the backend before each test, and
 * host.StepSeconds moves playback on without real sound or waiting. The tests cover when a clip
 * ends, the two kinds of pause, the volume that reaches the backend, one-shots, and the clean-up
 * when an object is deactivated or destroyed.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "platform/headless/NullAudioBackend.h"

using namespace engine;

namespace {

// The backend is declared after the host and so is destroyed before it. TearDown therefore
// disconnects it while both still exist, or the engine would be left with a dangling pointer.
struct AudioFixture : ::testing::Test {
  TestHost host;
  NullAudioBackend backend;
  void SetUp() override { host.engine().SetAudioBackend(&backend); }
  void TearDown() override { host.engine().SetAudioBackend(nullptr); }

  // Makes a source on an object of its own, named after its clip. Turning playOnAwake off leaves
  // the start to each test's Play call.
  AudioSource& Source(const char* clip, float length, bool loop = false) {
    auto& s = GameObject::Create(clip).AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = AudioClip::Create(clip, length);
    s.set_loop(loop);
    return s;
  }
};

}  // namespace

TEST_F(AudioFixture, IsPlayingEndsAfterTheClipUnlessLooping) {
  auto& once = Source("Hit", 0.5f);
  auto& looped = Source("Laser", 0.5f, true);
  auto& slow = Source("Scream", 0.5f);
  // At half pitch the 0.5 s clip takes 1.0 s. The steps below reach 0.45, 0.55 and 1.05 s, so the
  // normal source ends at the second check and this one at the third.
  slow.set_pitch(0.5f);  // lasts twice as long
  host.Step();
  once.Play();
  looped.Play();
  slow.Play();
  EXPECT_EQ(backend.voices().size(), 3u);
  host.StepSeconds(0.45);
  EXPECT_TRUE(once.isPlaying());
  host.StepSeconds(0.1);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(backend.CountPlaying("Hit"), 0) << "the backend voice is stopped too";
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_TRUE(slow.isPlaying());
  host.StepSeconds(0.5);
  EXPECT_FALSE(slow.isPlaying());
  host.StepSeconds(5);
  EXPECT_TRUE(looped.isPlaying());
  // The position of a looping source wraps within the clip, unlike an animator's cycle count.
  EXPECT_LT(looped.time(), 0.5f);
  looped.Stop();
  EXPECT_FALSE(looped.isPlaying());
  EXPECT_TRUE(backend.voices().empty());
}

TEST_F(AudioFixture, RunsOnRealTimeAndHoldsWhilePaused) {
  auto& s = Source("Hose", 1.0f);
  host.Step();
  s.Play();
  Time::set_timeScale(0);
  host.StepSeconds(0.5);
  EXPECT_NEAR(s.time(), 0.5f, 0.02f) << "sound keeps going while the game is paused";
  Time::set_timeScale(1);
  s.Pause();
  // Neither two-second pause may use up the clip. Played time is 0.5 + 0.3 = 0.8 s when the
  // listener pauses, and the last 0.25 s takes it to 1.05 s, past the end.
  host.StepSeconds(2);
  EXPECT_TRUE(s.isPaused());
  EXPECT_TRUE(backend.voices().begin()->second.paused);
  s.UnPause();
  host.StepSeconds(0.3);
  EXPECT_TRUE(s.isPlaying());
  AudioListener::set_pause(true);
  host.StepSeconds(2);
  EXPECT_TRUE(s.isPlaying()) << "the listener's pause holds every source where it is";
  EXPECT_TRUE(backend.voices().begin()->second.paused);
  AudioListener::set_pause(false);
  host.StepSeconds(0.25);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, BackendGetsTheFinalVolume) {
  auto& s = Source("Drill", 2.0f);
  host.Step();
  s.set_volume(0.1f);
  s.Play();
  // The id is taken once and looked up after each change, so the new volume must reach the voice
  // already playing, not a new one.
  VoiceId id = backend.voices().begin()->first;
  EXPECT_FLOAT_EQ(backend.voices().at(id).volume, 0.1f);
  AudioListener::set_volume(0.5f);
  EXPECT_FLOAT_EQ(backend.voices().at(id).volume, 0.05f);
  s.set_mute(true);
  EXPECT_FLOAT_EQ(backend.voices().at(id).volume, 0.0f);
  EXPECT_TRUE(s.isPlaying()) << "a muted source still plays";
  s.set_mute(false);
  // The source's volume is clamped to 1, then multiplied by the listener's 0.5.
  s.set_volume(3);
  EXPECT_FLOAT_EQ(s.volume(), 1.0f);
  EXPECT_FLOAT_EQ(backend.voices().at(id).volume, 0.5f);
  s.Play();  // a restart replaces the voice
  EXPECT_EQ(backend.voices().size(), 1u);
  EXPECT_EQ(backend.played().size(), 2u);
}

TEST_F(AudioFixture, OneShotsLayerOverTheClipAndStopWithTheSource) {
  auto& s = Source("Earwax", 0.3f);
  auto coin = AudioClip::Create("Coin", 1.0f);
  host.Step();
  s.PlayOneShot(coin, 0.5f);
  s.PlayOneShot(coin);
  EXPECT_EQ(s.oneShotCount(), 2);
  EXPECT_FALSE(s.isPlaying()) << "one-shots are not the source's clip";
  EXPECT_EQ(backend.CountPlaying("Coin"), 2);
  host.StepSeconds(1.05);
  EXPECT_EQ(s.oneShotCount(), 0);
  EXPECT_EQ(backend.CountPlaying("Coin"), 0);
  s.PlayOneShot(coin);
  s.Stop();
  EXPECT_EQ(s.oneShotCount(), 0);
  EXPECT_TRUE(backend.voices().empty());
}

TEST_F(AudioFixture, DeactivationStopsAndPlayOnAwakeStartsOnEnable) {
  auto& go = GameObject::Create("Music");
  auto& s = go.AddComponent<AudioSource>();
  EXPECT_FALSE(s.isPlaying()) << "no clip, nothing to play";
  s.clip = AudioClip::Create("Music", 10);
  // Enabling is what starts playback, so the object is switched off and on once the clip is there.
  go.SetActive(false);
  go.SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  go.SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(backend.voices().empty());
  host.log().Clear();
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(host.log().CountContaining("cannot play a disabled audio source"), 1);
  // Starts the music again through playOnAwake, so that destroying the object has a live voice to
  // clean up. The Step lets the destruction take effect.
  go.SetActive(true);
  Destroy(go);
  host.Step();
  EXPECT_TRUE(backend.voices().empty()) << "a destroyed source leaves no voice behind";
  EXPECT_TRUE(host.engine().audio().sources().empty());
}
