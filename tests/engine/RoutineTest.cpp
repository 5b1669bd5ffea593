/*
 * Checks when routines take their steps and what ends them. A routine is started through a
 * behaviour, runs to its first wait inside that call, and is then moved on by the frames that
 * TestHost steps. Most tests count steps through pointers to locals, so the expected numbers are
 * one for the start plus one for each frame or wait that has passed. RunningCount on the scheduler
 * shows whether a stopped routine has really gone.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

struct Host : Behaviour {};

// Members are built in the order they are declared, so the host must stay above mono, whose
// initializer already creates a game object.
struct RoutineTest : testing::Test {
  TestHost host;  // 1/60 s frames
  Host& mono = GameObject::Create("Host").AddComponent<Host>();
};

// Counts its steps; waits for `wait` between them, forever.
Routine Counting(int* steps, Wait wait) {
  while (true) {
    // Counts before it waits, so the count is already 1 when StartRoutine returns.
    ++*steps;
    co_yield wait;
  }
}

}  // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartAndNextOnesOncePerFrame) {
  int steps = 0;
  RoutineHandle h = mono.StartRoutine(Counting(&steps, Wait::NextFrame()));
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(h.IsRunning());
  host.Step(3);
  EXPECT_EQ(steps, 4);

  // A routine that ends in its first step leaves nothing running.
  bool ran = false;
  // The lambda object dies at the end of this statement while a routine may live on. Its data
  // therefore comes in as parameters, which are copied into the coroutine, and not as captures.
  RoutineHandle done = mono.StartRoutine([](bool* r) -> Routine {
    *r = true;
    // Makes the lambda a coroutine although it never waits.
    co_return;
  }(&ran));
  EXPECT_TRUE(ran);
  EXPECT_FALSE(done.IsRunning());
}

TEST_F(RoutineTest, SecondsFollowScaledTimeAndRealtimeDoesNot) {
  int scaled = 0;
  int real = 0;
  mono.StartRoutine(Counting(&scaled, Wait::Seconds(0.5)));
  mono.StartRoutine(Counting(&real, Wait::SecondsRealtime(0.5)));
  host.StepSeconds(0.45);
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(real, 1);
  // 0.45 + 0.06 = 0.51 s, just past the half-second wait on both clocks.
  host.StepSeconds(0.06);
  EXPECT_EQ(scaled, 2);
  EXPECT_EQ(real, 2);

  Time::set_timeScale(0);
  host.StepSeconds(2.0);
  EXPECT_EQ(scaled, 2) << "a time scale of 0 stops scaled waits";
  // Two real seconds hold four waits of 0.5 s, so 2 becomes 6.
  EXPECT_EQ(real, 6);
  Time::set_timeScale(2);
  // 0.26 s at double speed is 0.52 s of scaled time, enough for one more wait.
  host.StepSeconds(0.26);
  EXPECT_EQ(scaled, 3);
}

TEST_F(RoutineTest, UntilIsCheckedAtOnceThenOncePerFrame) {
  int checks = 0;
  bool open = false;
  bool passed = false;
  mono.StartRoutine([](int* c, bool* o, bool* p) -> Routine {
    co_yield Wait::Until([=] {
      ++*c;
      return *o;
    });
    *p = true;
  }(&checks, &open, &passed));
  EXPECT_EQ(checks, 1);
  host.Step(3);
  // One check in the start and one in each of three frames; the fifth, after the flag opens, lets
  // the routine through in that same frame.
  EXPECT_EQ(checks, 4);
  open = true;
  host.Step();
  EXPECT_TRUE(passed);
  EXPECT_EQ(checks, 5);

  // Already true: the next step runs inside the start.
  bool atOnce = false;
  mono.StartRoutine([](bool* a) -> Routine {
    co_yield Wait::Until([] { return true; });
    *a = true;
  }(&atOnce));
  EXPECT_TRUE(atOnce);
}

TEST_F(RoutineTest, StopsThroughItsHandleOrWhenItsHostIsDeactivatedOrDestroyed) {
  int byHandle = 0;
  int byDeactivation = 0;
  RoutineHandle h = mono.StartRoutine(Counting(&byHandle, Wait::NextFrame()));
  auto& other = GameObject::Create("Other").AddComponent<Host>();
  mono.StartRoutine(Counting(&byDeactivation, Wait::NextFrame()));
  int byDestroy = 0;
  other.StartRoutine(Counting(&byDestroy, Wait::NextFrame()));

  h.Stop();
  // Brings the two routines still running to 2 steps, the number both must keep from here on.
  host.Step();
  EXPECT_EQ(byHandle, 1);
  EXPECT_FALSE(h.IsRunning());

  mono.gameObject().SetActive(false);
  // The object is destroyed only at the end of a frame, yet its routine takes no further step in
  // the frame that follows.
  Destroy(other.gameObject());
  host.Step();
  mono.gameObject().SetActive(true);  // does not bring the routine back
  host.Step(2);
  EXPECT_EQ(byDeactivation, 2);
  EXPECT_EQ(byDestroy, 2);
  EXPECT_EQ(host.engine().routines().RunningCount(), 0u);

  // Nothing starts on an inactive object.
  mono.gameObject().SetActive(false);
  int never = 0;
  // The refused start still returns a handle, one that is not running, and the body never reaches
  // its first line.
  EXPECT_FALSE(mono.StartRoutine(Counting(&never, Wait::NextFrame())).IsRunning());
  EXPECT_EQ(never, 0);
  EXPECT_EQ(host.log().CountContaining("couldn't be started because the game object 'Host' is inactive"), 1);
}

TEST_F(RoutineTest, ANestedStepFunctionIsWaitedForAndStopsWithItsParent) {
  std::vector<std::string> trace;
  auto inner = [](std::vector<std::string>* t) -> Routine {
    t->push_back("inner 1");
    co_yield Wait::NextFrame();
    t->push_back("inner 2");
  };
  RoutineHandle outer = mono.StartRoutine([](std::vector<std::string>* t, Routine in) -> Routine {
    t->push_back("outer before");
    co_yield Wait::For(std::make_shared<Routine>(std::move(in)));
    t->push_back("outer after");
  }(&trace, inner(&trace)));
  host.Step(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"outer before", "inner 1", "inner 2", "outer after"}));

  // Stopping the waiting routine stops what it waits for.
  int innerSteps = 0;
  RoutineHandle waiting = mono.StartRoutine([](Routine in) -> Routine {
    co_yield Wait::For(std::make_shared<Routine>(std::move(in)));
  }(Counting(&innerSteps, Wait::NextFrame())));
  host.Step();
  // One step inside the start, through the waiting routine, and one in the frame.
  EXPECT_EQ(innerSteps, 2);
  waiting.Stop();
  host.Step(3);
  EXPECT_EQ(innerSteps, 2);
  EXPECT_EQ(host.engine().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesMayStartStopAndClearRoutinesFromTheirSteps) {
  int started = 0;
  mono.StartRoutine([](Host* m, int* s) -> Routine {
    co_yield Wait::NextFrame();
    m->StartRoutine(Counting(s, Wait::NextFrame()));
    co_yield Wait::NextFrame();
    co_yield Wait::NextFrame();
    // Runs in the third frame, before the counter's own turn, so the counter stays at 2. The call
    // covers every routine of this host, the caller included.
    m->StopAllRoutines();
  }(&mono, &started));
  host.Step();
  EXPECT_EQ(started, 1) << "started inside the walk: first step at once, next one a frame later";
  host.Step();
  EXPECT_EQ(started, 2);
  host.Step(2);
  EXPECT_EQ(started, 2);

  // Clearing every routine (the end of a run) from inside one is safe.
  int after = 0;
  mono.StartRoutine([](RoutineScheduler* s, int* a) -> Routine {
    co_yield Wait::NextFrame();
    s->Clear();
    co_yield Wait::NextFrame();
    ++*a;
  }(&host.engine().routines(), &after));
  host.Step(3);
  // The routine cleared itself too, so the wait after Clear never ends and the increment is not
  // reached.
  EXPECT_EQ(after, 0);
  EXPECT_EQ(host.engine().routines().RunningCount(), 0u);
}
