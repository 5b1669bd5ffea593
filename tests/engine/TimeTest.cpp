/*
 * Checks how frames add up to scaled time, unscaled time and fixed steps. TestHost supplies frames
 * of a chosen length, and Time is read after they have run. FixedCounter counts the fixed steps,
 * which come from scaled time saved up in portions of 0.02 s. The time scale and the cap on long
 * frames act on scaled time alone, while unscaled time follows the host's clock.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

struct FixedCounter : Behaviour {
  int fixed = 0;
  float fixedDelta = 0;
  void FixedUpdate() override {
    ++fixed;
    // Inside a fixed step deltaTime is the fixed length, whatever the frame's own length.
    fixedDelta = Time::deltaTime();
  }
};

}  // namespace

TEST(Time, FixedStepsAccumulateFrameTime) {
  struct Case {
    double frameDelta;
    int frames;
    int expectedFixed;
  };
  // Time left over is carried on: one frame of 0.05 s gives 2 steps and leaves 0.01, so two frames
  // give 5. The 500 frames of exactly one step each must not lose a step to rounding.
  const Case cases[] = {
      {1.0 / 60, 60, 50}, {0.05, 1, 2}, {0.05, 2, 5}, {0.01, 1, 0}, {0.01, 2, 1}, {0.02, 500, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.frameDelta);
    TestHost::Options o;
    o.frameDelta = c.frameDelta;
    TestHost host(o);
    auto& counter = GameObject::Create("C").AddComponent<FixedCounter>();
    host.Step(c.frames);
    EXPECT_EQ(counter.fixed, c.expectedFixed);
    // The case of a single 0.01 s frame never reaches a fixed step, so it has no delta to check.
    if (counter.fixed > 0) {
      EXPECT_FLOAT_EQ(counter.fixedDelta, 0.02f);
    }
  }
}

TEST(Time, TimeScaleSlowsAndStopsScaledTimeOnly) {
  TestHost host;
  auto& counter = GameObject::Create("C").AddComponent<FixedCounter>();
  host.Step(60);
  EXPECT_NEAR(Time::time(), 1.0, 1e-9);
  EXPECT_EQ(Time::frameCount(), 60);

  Time::set_timeScale(0);
  int fixedBefore = counter.fixed;
  host.Step(60);
  EXPECT_NEAR(Time::time(), 1.0, 1e-9);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-9);
  EXPECT_EQ(counter.fixed, fixedBefore) << "no fixed steps while time stands still";

  Time::set_timeScale(0.5f);
  host.Step(60);
  // 60 frames at half speed add 0.5 s to the 1.0 s at which scaled time stood.
  EXPECT_NEAR(Time::time(), 1.5, 1e-9);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60);
  EXPECT_EQ(Time::frameCount(), 180);

  // A long frame is capped for scaled time only.
  Time::set_timeScale(1);
  host.set_frameDelta(2.0);
  host.Step();
  // Scaled time takes at most a third of a second from the 2 s frame.
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
}

TEST(Time, LongRunsStayOnTheWallClock) {
  // Ten minutes of 1/60 s frames: frame time, real time and the manual wall
  // clock all agree to the microsecond.
  TestHost host;
  DateTime start = host.clock().Now();
  double monoStart = host.clock().MonotonicSeconds();
  host.Step(36000);
  EXPECT_NEAR(Time::time(), 600.0, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 600.0, 1e-6);
  EXPECT_NEAR(host.clock().MonotonicSeconds() - monoStart, 600.0, 1e-6);
  EXPECT_EQ(host.clock().Now().FormatCompact(), start.AddSeconds(600).FormatCompact());
  // Must be exact: rounding each frame to 16667 microseconds would end 12,000 too far after 36,000
  // frames.
  EXPECT_EQ(host.clock().Now().micros - start.micros, 600'000'000);
}
