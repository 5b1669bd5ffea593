/*
 * Checks the number and angle helpers of OTUtilities directly, and its timed routines by running
 * them on a component under a test host. The routine tests start work through
 * ComponentExtentsions, then step the host frame by frame and count callbacks. A routine's first
 * step runs inside the starting call, so many expectations come before any host step. Time scale
 * is changed within some tests to tell scaled time from real time.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "util/ComponentExtentsions.h"
#include "util/OTUtilities.h"

using namespace engine;
using namespace OstrinUtilities;

namespace {

struct UtilitiesOwner : Behaviour {};

struct OTUtilitiesTest : testing::Test {
  TestHost host;  // 1/60 s frames
  // Members are initialised in declaration order, so the host exists before this object is created
  // and outlives the reference.
  UtilitiesOwner& mono = GameObject::Create("UtilitiesOwner").AddComponent<UtilitiesOwner>();
};

}  // namespace

TEST(OTUtilitiesText, DigitTextCutsToThreeDigitsWithASuffix) {
  struct Case {
    int64_t number;
    const char* text;
    int digits;
  };
  // Digits are cut, never rounded: 1999 gives 1.99k and 999999 gives 999k. Zero and negative
  // numbers count as 0 digits and are printed whole.
  const Case cases[] = {
      {0, "0", 0},
      {-5000, "-5000", 0},
      {7, "7", 1},
      {999, "999", 3},
      {1000, "1.00k", 4},
      {1234, "1.23k", 4},
      {1999, "1.99k", 4},
      {12345, "12.3k", 5},
      {123456, "123k", 6},
      {999999, "999k", 6},
      {1000000, "1.00m", 7},
      {1234567890, "1.23b", 10},
      {1000000000000, "1.00t", 13},
      {12345678901234567, "12.3q", 17},
      {99999999999999999, "99.9q", 17},
      {999999999999999999, "999q", 18},
      {1000000000000000000, "infinite", 19},
      {INT64_MAX, "infinite", 19},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OTUtilities::GetDigitText(c.number), c.text) << c.number;
    EXPECT_EQ(OTUtilities::GetDigitNum(c.number), c.digits) << c.number;
  }
}

TEST(OTUtilitiesText, ClampRotationBringsAnglesIntoRange) {
  struct Case {
    float in, out;
  };
  // Positive angles keep their remainder, so 360 gives 0, while negative ones have whole turns
  // added until they are above 0, so -360 gives 360.
  const Case cases[] = {
      {0, 0},     {30, 30},    {360, 0},    {725, 5},    {359.5f, 359.5f},
      {-30, 330}, {-360, 360}, {-390, 330}, {-720, 360}, {-0.5f, 359.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(OTUtilities::ClampRotation(c.in), c.out, 1e-4f) << c.in;
}

TEST_F(OTUtilitiesTest, DelayWaitsScaledOrRealSeconds) {
  int scaled = 0;
  int real = 0;
  ComponentExtentsions::Delay(mono, 0.5f, [&] { ++scaled; });
  ComponentExtentsions::Delay(
      mono, 0.5f, [&] { ++real; }, false);
  Time::set_timeScale(0);
  // One second at scale 0 passes the 0.5 s real wait but adds nothing to the scaled one.
  host.StepSeconds(1.0);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 1);
  Time::set_timeScale(1);
  // The scaled wait starts counting only now: 0.45 s falls short of 0.5 s, and the next 0.1 s
  // takes it past.
  host.StepSeconds(0.45);
  EXPECT_EQ(scaled, 0);
  host.StepSeconds(0.1);
  EXPECT_EQ(scaled, 1);

  // A step function does nothing until it is started.
  bool fired = false;
  // Even a delay of 0 must not fire here, because nothing hands the routine to a component.
  Routine idle = OTUtilities::Delay(0, [&] { fired = true; });
  host.Step(3);
  EXPECT_FALSE(fired);
}

TEST_F(OTUtilitiesTest, DelayFrameCountsFrames) {
  for (int frames : {-1, 0, 1, 3}) {
    SCOPED_TRACE(frames);
    int calls = 0;
    ComponentExtentsions::DelayFrame(mono, frames, [&] { ++calls; });
    int expectedAtOnce = frames <= 0 ? 1 : 0;
    EXPECT_EQ(calls, expectedAtOnce) << "0 or fewer frames: at once";
    if (frames > 0) {
      // With 3 frames, two steps leave the count at 0 and the third makes the call; the two steps
      // after that show it isn't repeated.
      host.Step(frames - 1);
      EXPECT_EQ(calls, 0);
      host.Step();
    }
    EXPECT_EQ(calls, 1);
    host.Step(2);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(OTUtilitiesTest, FloatLerpReportsProgressThenOne) {
  host.Step();  // a frame behind us, so the first step adds a real delta
  std::vector<float> seen;
  ComponentExtentsions::FloatLerp(mono, 0.04f, [&](float t) { seen.push_back(t); });
  // More steps than the routine needs, so that a call made after the final 1 would show up in the
  // size.
  host.Step(5);
  // Frames of 1/60 s over 0.04 s: the first inside the start, the third
  // frame past the end, then 1.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_NEAR(seen[0], 0.41667f, 1e-4f);
  EXPECT_NEAR(seen[1], 0.83333f, 1e-4f);
  EXPECT_NEAR(seen[2], 1.25f, 1e-4f);
  EXPECT_EQ(seen[3], 1.0f);

  // Real time goes on under a time scale of 0; scaled time does not.
  std::vector<float> realSeen;
  std::vector<float> scaledSeen;
  Time::set_timeScale(0);
  host.Step();  // a frame of scaled delta 0
  ComponentExtentsions::FloatLerp(
      mono, 0.05f, [&](float t) { realSeen.push_back(t); }, false);
  ComponentExtentsions::FloatLerp(mono, 0.05f, [&](float t) { scaledSeen.push_back(t); });
  host.Step(5);
  // The last report is exactly 1 whatever the frame sum came to, because the end is reported
  // separately.
  EXPECT_EQ(realSeen.back(), 1.0f);
  // At scale 0 the elapsed time stays 0, so this routine keeps reporting 0 and doesn't end.
  EXPECT_EQ(scaledSeen.back(), 0.0f);

  // A zero duration ends at once on 1, never on a division by zero.
  std::vector<float> zero;
  ComponentExtentsions::FloatLerp(mono, 0, [&](float t) { zero.push_back(t); });
  // Checked without a host step: the single report comes from inside the starting call.
  EXPECT_EQ(zero, (std::vector<float>{1.0f}));
}

TEST_F(OTUtilitiesTest, WhileAndDoWhileDifferInTheirFirstCall) {
  int whileCalls = 0;
  int doWhileCalls = 0;
  // The counter goes up before the comparison, so calls one and two return true and the third
  // returns false, which ends the loop.
  ComponentExtentsions::While(mono, [&] { return ++whileCalls < 3; });
  ComponentExtentsions::DoWhile(mono, [&] { return ++doWhileCalls < 3; });
  // While tests its function in the first step; DoWhile first waits a frame, so it stays one call
  // behind.
  EXPECT_EQ(whileCalls, 1);
  EXPECT_EQ(doWhileCalls, 0);
  host.Step();
  EXPECT_EQ(whileCalls, 2);
  EXPECT_EQ(doWhileCalls, 1);
  // Both stop at three calls although more frames follow.
  host.Step(5);
  EXPECT_EQ(whileCalls, 3);
  EXPECT_EQ(doWhileCalls, 3);
}

TEST_F(OTUtilitiesTest, WaitUntilCallsBackOnceThePredicateHolds) {
  bool ready = false;
  int calls = 0;
  RoutineHandle h = ComponentExtentsions::WaitUntil(
      mono, [&] { return ready; }, [&] { ++calls; });
  host.Step(3);
  EXPECT_EQ(calls, 0);
  ready = true;
  host.Step();
  EXPECT_EQ(calls, 1);
  // The handle reports the end in the same frame in which the callback ran.
  EXPECT_FALSE(h.IsRunning());

  // Already true: at once. Stopped through the handle: never.
  ComponentExtentsions::WaitUntil(
      mono, [] { return true; }, [&] { ++calls; });
  EXPECT_EQ(calls, 2);
  ready = false;
  RoutineHandle stopped = ComponentExtentsions::WaitUntil(
      mono, [&] { return ready; }, [&] { ++calls; });
  // Stopped before the predicate turns true, so the later frames must not reach the callback.
  stopped.Stop();
  ready = true;
  host.Step(2);
  EXPECT_EQ(calls, 2);
}

TEST_F(OTUtilitiesTest, RoutinesEndWithTheirComponent) {
  int calls = 0;
  ComponentExtentsions::Delay(mono, 0.1f, [&] { ++calls; });
  ComponentExtentsions::While(mono, [&] {
    ++calls;
    return true;
  });
  // The one call is the first step of While; the delay has not run out yet.
  EXPECT_EQ(calls, 1);
  Destroy(mono.gameObject());
  // Half a second would cover both the 0.1 s delay and many While frames, so an unchanged count
  // shows that both ended with the object.
  host.StepSeconds(0.5);
  EXPECT_EQ(calls, 1);
}
