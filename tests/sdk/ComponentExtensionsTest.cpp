/*
 * Checks the helpers that run a callback later on behalf of a component: after frames, after real
 * seconds, on each update for a while, or once a flag is up. The tests drive a TestHost frame by
 * frame and count calls through captured locals. A recurring rule is that a helper with nothing to
 * wait for acts before it returns and hands back an invalid handle, and otherwise runs as a
 * routine tied to the component. Frame lengths are chosen so that time limits fall between two
 * frames.
 */
#include "sdk/core/ComponentExtensions.h"

#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"

using namespace engine;
using Tidekit::ComponentExtensions;

namespace {

// An empty behaviour whose only job is to own the routines.
struct Self : Behaviour {};

// Member order matters: the host must exist before GameObject::Create runs in the initializer of
// self. The object belongs to the engine, so only a reference is kept.
struct ComponentExtensionsTest : testing::Test {
  TestHost host;  // 1/60 s frames
  Self& self = GameObject::Create("Self").AddComponent<Self>();
};

}  // namespace

TEST_F(ComponentExtensionsTest, WithoutAnActionNothingStarts) {
  std::function<void()> none;
  std::function<void(bool)> noneBool;
  int finished = 0;
  EXPECT_FALSE(ComponentExtensions::DoOnNextFrame(self, none).IsValid());
  EXPECT_FALSE(ComponentExtensions::DoAfterFrames(self, 3, none).IsValid());
  EXPECT_FALSE(ComponentExtensions::DoAfterSecondsRealtime(self, 1, none).IsValid());
  // Here the update callback is the missing one, while a valid finish is passed. The helper must
  // refuse the whole request instead of waiting a second and then calling finish.
  EXPECT_FALSE(ComponentExtensions::DoOnEveryUpdate(self, 1, {}, [&] { ++finished; }).IsValid());
  EXPECT_FALSE(ComponentExtensions::DoAfterFlagActivated(self, {}, [] {}).IsValid());
  EXPECT_FALSE(ComponentExtensions::DoAfterFlagActivated(
                   self, [] { return false; }, none)
                   .IsValid());
  EXPECT_FALSE(ComponentExtensions::DoAfterFlagActivated(
                   self, [] { return false; }, noneBool, 1)
                   .IsValid());
  // Checks the scheduler itself as well as the handles, so a routine started behind an invalid
  // handle would be noticed.
  EXPECT_EQ(host.engine().routines().RunningCount(), 0u);
  EXPECT_EQ(finished, 0) << "no update: finish is not called either";
}

TEST_F(ComponentExtensionsTest, FramesAndRealSeconds) {
  int next = 0;
  int afterThree = 0;
  int atOnce = 0;
  ComponentExtensions::DoOnNextFrame(self, [&] { ++next; });
  ComponentExtensions::DoAfterFrames(self, 3, [&] { ++afterThree; });
  // A wait of 0 frames or 0 seconds calls the action synchronously, which is why both land in
  // atOnce before any Step.
  EXPECT_FALSE(ComponentExtensions::DoAfterFrames(self, 0, [&] { ++atOnce; }).IsValid());
  EXPECT_FALSE(ComponentExtensions::DoAfterSecondsRealtime(self, 0, [&] { ++atOnce; }).IsValid());
  EXPECT_EQ(atOnce, 2) << "before the call returns";
  EXPECT_EQ(next, 0);
  host.Step();
  EXPECT_EQ(next, 1);
  host.Step();
  // Two frames have passed at this point; the action is due on the third, not earlier.
  EXPECT_EQ(afterThree, 0);
  host.Step();
  EXPECT_EQ(afterThree, 1);

  // Real seconds pass while the game's time stands still.
  int real = 0;
  // Only the game's time is stopped. The host's steps still advance real time, which is what this
  // helper measures.
  Time::set_timeScale(0);
  ComponentExtensions::DoAfterSecondsRealtime(self, 0.5f, [&] { ++real; });
  // 0.45 s is short of the 0.5 s limit and the further 0.1 s reaches 0.55 s. Both margins are
  // wider than a frame of about 0.017 s, so rounding to whole frames cannot change the result.
  host.StepSeconds(0.45);
  EXPECT_EQ(real, 0);
  host.StepSeconds(0.1);
  EXPECT_EQ(real, 1);
  // Another 40 frames, about 0.67 s, would show a timer that fires again.
  host.Step(40);
  EXPECT_EQ(real, 1);
}

TEST_F(ComponentExtensionsTest, EveryUpdateReportsElapsedTimeThenFinishesOnce) {
  host.set_frameDelta(0.1);
  std::vector<float> elapsed;
  int finished = 0;
  // With 0.1 s frames the updates see 0, 0.1 and 0.2. On the third step the elapsed time is 0.3,
  // past 0.25, so finish is called in place of a fourth update.
  ComponentExtensions::DoOnEveryUpdate(
      self, 0.25f, [&](float e) { elapsed.push_back(e); }, [&] { ++finished; });
  EXPECT_EQ(elapsed, (std::vector<float>{0.0f})) << "the first update runs at once";
  host.Step(2);
  EXPECT_EQ(finished, 0);
  host.Step();
  EXPECT_EQ(finished, 1);
  ASSERT_EQ(elapsed.size(), 3u);
  EXPECT_NEAR(elapsed[1], 0.1f, 1e-5f);
  EXPECT_NEAR(elapsed[2], 0.2f, 1e-5f);
  host.Step(3);
  EXPECT_EQ(finished, 1);

  // No time to spend: finish at once, no update, no routine.
  int updates = 0;
  EXPECT_FALSE(ComponentExtensions::DoOnEveryUpdate(
                   self, 0, [&](float) { ++updates; }, [&] { ++finished; })
                   .IsValid());
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(updates, 0);

  // Scaled time: a time scale of 0 holds the end off.
  Time::set_timeScale(0);
  int held = 0;
  ComponentExtensions::DoOnEveryUpdate(self, 0.15f, [&](float) { ++held; });
  host.Step(5);
  // One update inside the call plus one for each of the 5 steps. Unscaled, 0.5 s would have passed
  // and the 0.15 s limit would have ended it after the second update.
  EXPECT_EQ(held, 6);
}

TEST_F(ComponentExtensionsTest, FlagActivated) {
  int calls = 0;
  EXPECT_FALSE(ComponentExtensions::DoAfterFlagActivated(
                   self, [] { return true; }, [&] { ++calls; })
                   .IsValid());
  EXPECT_EQ(calls, 1) << "a flag already up calls back at once and starts nothing";

  bool flag = false;
  int checks = 0;
  ComponentExtensions::DoAfterFlagActivated(
      self,
      [&] {
        ++checks;
        return flag;
      },
      [&] { ++calls; });
  // The flag is read once inside the call. Three steps then bring the count to 4, and the step
  // that finds it up to 5, after which the polling stops.
  EXPECT_EQ(checks, 1);
  host.Step(3);
  EXPECT_EQ(checks, 4) << "checked once per frame";
  flag = true;
  host.Step();
  EXPECT_EQ(calls, 2);
  host.Step(2);
  EXPECT_EQ(checks, 5);
}

TEST_F(ComponentExtensionsTest, FlagActivatedWithATimeout) {
  host.set_frameDelta(0.1);
  struct Case {
    const char* name;
    // Compared with the loop's frame counter; 0 means the flag is already up when the helper is
    // called.
    int flagUpAtFrame;  // -1: never
    std::vector<bool> expected;
    int expectedFrame;  // frame of the answer
  };
  // Time-out 0.25 s: frames 1 and 2 are inside it, frame 3 is past it.
  const Case cases[] = {
      {"at once", 0, {true}, 0},
      {"before the time-out", 2, {true}, 2},
      {"on the frame the time-out ends", 3, {true}, 3},
      {"never", -1, {false}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int frame = 0;
    std::vector<bool> answers;
    int answeredAt = -1;
    // Both lambdas read frame by reference, so the flag goes up and the answer is stamped as the
    // loop below advances it. During this call frame is still 0.
    ComponentExtensions::DoAfterFlagActivated(
        self, [&] { return c.flagUpAtFrame >= 0 && frame >= c.flagUpAtFrame; },
        [&](bool ok) {
          answers.push_back(ok);
          answeredAt = frame;
        },
        0.25f);
    // Runs to frame 8, well past the last expected answer at 3, so a second answer would show up
    // in the vector.
    for (frame = 1; frame <= 8; ++frame) host.Step();
    EXPECT_EQ(answers, c.expected);
    EXPECT_EQ(answeredAt, c.expectedFrame);
  }
}

TEST_F(ComponentExtensionsTest, RoutinesStopWithTheirComponent) {
  int calls = 0;
  ComponentExtensions::DoOnNextFrame(self, [&] { ++calls; });
  ComponentExtensions::DoAfterSecondsRealtime(self, 0.1f, [&] { ++calls; });
  ComponentExtensions::DoAfterFlagActivated(
      self, [] { return true; }, [&](bool) { ++calls; }, 1);
  // Only the flag helper has answered, since its flag was already up; the other two are still
  // waiting.
  EXPECT_EQ(calls, 1);
  // Deactivating the object must end both waiting routines. Half a second is enough for either to
  // have fired if it had survived.
  self.gameObject().SetActive(false);
  host.StepSeconds(0.5);
  EXPECT_EQ(calls, 1);
}
