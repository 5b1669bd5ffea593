/*
 * Checks routines with completion callbacks, alone and joined in a parallel group. StartRoutine
 * runs the logic up to its first wait at once, and the test host's steps then carry it on; the
 * tests record each step in a shared trace, so the order of steps and callbacks can be compared
 * exactly. Completion callbacks are used up when they fire, so a routine that is Reset and started
 * again repeats its logic but not its old callbacks.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "util/MyRoutine.h"
#include "util/OTUtilities.h"
#include "util/PalallelRoutine.h"

using namespace engine;
using namespace OstrinUtilities;

namespace {

struct RoutineOwner : Behaviour {};

// `steps` steps of one frame each, recorded as "<name><i>".
Routine Steps(std::string name, int steps, std::vector<std::string>* out) {
  // The last step does not yield, so the routine ends in the same frame: three steps need the
  // start plus two frames, and one step ends within the start.
  for (int i = 1; i <= steps; ++i) {
    out->push_back(name + std::to_string(i));
    if (i < steps) co_yield Wait::NextFrame();
  }
}

std::shared_ptr<MyRoutine> Make(std::string name, int steps, std::vector<std::string>* out) {
  // Restartable gets a factory rather than a running routine, so Reset can build the logic afresh.
  // The captures are copies, except that out stays a pointer to a trace that must outlive the
  // routine.
  return std::make_shared<MyRoutine>(Routine::Restartable([=] { return Steps(name, steps, out); }));
}

}  // namespace

TEST(MyRoutine, CompletesOnceInTheStepItsLogicEnds) {
  TestHost host;
  auto& mono = GameObject::Create("M").AddComponent<RoutineOwner>();
  std::vector<std::string> trace;
  auto r = Make("a", 3, &trace);
  r->OnCompleted([&] { trace.push_back("done 1"); }).OnCompleted([&] { trace.push_back("done 2"); });
  mono.StartRoutine(r);
  EXPECT_FALSE(r->IsDone);
  // a1 ran at the start, so these two frames bring a2 and a3, and both callbacks follow within the
  // frame of a3, in the order they were added.
  host.Step(2);
  EXPECT_TRUE(r->IsDone);
  EXPECT_EQ(trace, (std::vector<std::string>{"a1", "a2", "a3", "done 1", "done 2"}));
  EXPECT_TRUE(r->onCompleted.empty());
  // Further frames must not fire the callbacks again; the trace stays at its five entries.
  host.Step(2);
  EXPECT_EQ(trace.size(), 5u);

  // Reset runs the logic again; callbacks were used up.
  r->Reset();
  EXPECT_FALSE(r->IsDone);
  trace.clear();
  mono.StartRoutine(r);
  host.Step(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"a1", "a2", "a3"}));

  // CallCompletedSelf fires and clears at once.
  int calls = 0;
  r->OnCompleted([&] { ++calls; });
  r->CallCompletedSelf();
  // The second call finds the list already emptied, so calls stays at 1.
  r->CallCompletedSelf();
  EXPECT_EQ(calls, 1);
}

TEST(MyRoutine, PassesOnWhatItsLogicWaitsFor) {
  TestHost host;
  auto& mono = GameObject::Create("M").AddComponent<RoutineOwner>();
  bool done = false;
  auto r = std::make_shared<MyRoutine>(OTUtilities::Delay(0.5f, [] {}));
  r->OnCompleted([&] { done = true; });
  mono.StartRoutine(r);
  // 0.45 s is short of the 0.5 s delay, and 0.1 s more passes it. Had the wrapper dropped the
  // inner wait, it would have completed too early.
  host.StepSeconds(0.45);
  EXPECT_FALSE(done);
  host.StepSeconds(0.1);
  EXPECT_TRUE(done);
}

TEST(PalallelRoutine, AdvancesEveryMemberAndCompletesWhenAllAre) {
  TestHost host;
  auto& mono = GameObject::Create("M").AddComponent<RoutineOwner>();
  std::vector<std::string> trace;
  auto a = Make("a", 2, &trace);
  auto b = Make("b", 3, &trace);
  auto c = Make("c", 1, &trace);
  a->OnCompleted([&] { trace.push_back("a done"); });
  auto all = std::make_shared<PalallelRoutine>(a);
  all->Join(b).Join(c).OnCompleted([&] { trace.push_back("all done"); });
  mono.StartRoutine(all);
  EXPECT_EQ(trace, (std::vector<std::string>{"a1", "b1", "c1"}));
  // c has a single step, so it is done before any frame is stepped, while the group waits for a
  // and b.
  EXPECT_TRUE(c->IsDone);
  EXPECT_FALSE(all->IsDone());
  host.Step();
  // A member's callback runs as soon as that member ends, before the next member advances, so "a
  // done" stands between a2 and b2.
  EXPECT_EQ(trace, (std::vector<std::string>{"a1", "b1", "c1", "a2", "a done", "b2"}));
  host.Step(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"a1", "b1", "c1", "a2", "a done", "b2", "b3", "all done"}));
  EXPECT_TRUE(all->IsDone());

  // Reset resets every member: the whole runs again.
  all->Reset();
  EXPECT_FALSE(all->IsDone());
  trace.clear();
  mono.StartRoutine(all);
  host.Step(3);
  // Neither "a done" nor "all done" returns, because the first run used those callbacks up.
  EXPECT_EQ(trace, (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "b3"}));
}

TEST(PalallelRoutine, FollowsThePaceOfItsFirstMember) {
  TestHost host;
  auto& mono = GameObject::Create("M").AddComponent<RoutineOwner>();
  int slowSteps = 0;
  int fastSteps = 0;
  // The counter and the wait are passed as parameters, which a coroutine keeps in its own frame,
  // so nothing depends on captures. With 100 rounds neither member ends during the test.
  auto counting = [](int* n, Wait w) -> Routine {
    for (int i = 0; i < 100; ++i) {
      ++*n;
      co_yield w;
    }
  };
  auto all = std::make_shared<PalallelRoutine>(std::make_shared<MyRoutine>(counting(&slowSteps, Wait::Seconds(0.5))));
  all->Join(std::make_shared<MyRoutine>(counting(&fastSteps, Wait::NextFrame())));
  mono.StartRoutine(all);
  host.StepSeconds(1.01);
  EXPECT_EQ(slowSteps, 3);
  // The first member's half-second wait sets the pace for the whole group: both advance at 0, 0.5
  // and 1.0 s, so the member asking for the next frame also gets just three steps.
  EXPECT_EQ(fastSteps, 3);
}
