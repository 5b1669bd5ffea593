/*
 * Checks the event type, the null-tolerant SafeInvoke helpers and WaitAction, which ties the two
 * worlds of events and routines together. An event hands out an id for each listener and calls
 * those attached when Invoke began, so listeners may change the list from inside a call.
 * WaitAction attaches a listener at once and waits in a routine owned by a component; the wait
 * ends when the event fires, when it is stopped or when the event is destroyed, and frames stepped
 * by the test host let it finish.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "util/ActionExtentions.h"
#include "util/ComponentExtentsions.h"
#include "util/MyGameEvent.h"

using namespace engine;
using namespace OstrinUtilities;

namespace {
// Has no behaviour of its own; it is there to own the routines that WaitAction starts.
struct Mono : Behaviour {};
}  // namespace

TEST(MyGameEvent, InvokesEveryListenerAttachedWhenItBegan) {
  MyGameEvent<int, std::string> ev;
  std::vector<std::string> calls;
  int first = ev.AddListener([&](int n, const std::string& s) { calls.push_back("first " + s + std::to_string(n)); });
  // Declared before the listener is added because the lambda captures it by reference and needs
  // the id that AddListener returns later.
  int second = 0;
  second = ev.AddListener([&](int n, const std::string&) {
    calls.push_back("second");
    ev.RemoveListener(second);                                                  // itself, for next time
    ev.AddListener([&](int, const std::string&) { calls.push_back("late"); });  // from the next time on
  });
  ev.Invoke(1, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"first x1", "second"}));
  calls.clear();
  ev.Invoke(2, "y");
  // The second listener removed itself during the first call, so it neither runs here nor adds
  // another "late".
  EXPECT_EQ(calls, (std::vector<std::string>{"first y2", "late"}));

  EXPECT_TRUE(ev.RemoveListener(first));
  // Removing an id twice is harmless: the second attempt reports false.
  EXPECT_FALSE(ev.RemoveListener(first));
  EXPECT_EQ(ev.AddListener({}), 0) << "an empty listener is not added";
  // What remains is "late", since both other listeners are gone.
  EXPECT_EQ(ev.ListenerCount(), 1u);
  ev.RemoveAllListeners();
  EXPECT_FALSE(ev.HasListeners());
}

TEST(ActionExtentions, SafeInvokeCallsOnlyWhatIsSet) {
  int calls = 0;
  std::function<void()> none;
  std::function<void()> zero = [&] { ++calls; };
  std::function<void(int, float, const std::string&)> three = [&](int a, float b, const std::string& c) {
    calls += a + static_cast<int>(b) + static_cast<int>(c.size());
  };
  ActionExtentions::SafeInvoke(none);
  ActionExtentions::SafeInvoke(zero);
  ActionExtentions::SafeInvoke(three, 10, 100.0f, std::string("abc"));
  // The empty function adds nothing, zero adds 1 and three adds 10 + 100 + 3, which makes 114.
  EXPECT_EQ(calls, 114);

  MyGameEvent<int> ev;
  ev.AddListener([&](int n) { calls = n; });
  ActionExtentions::SafeInvoke(ev, 5);
  EXPECT_EQ(calls, 5);
  // The pointer overload skips a null event, so calls goes from 5 straight to 6.
  const MyGameEvent<int>* missing = nullptr;
  ActionExtentions::SafeInvoke(missing, 9);
  ActionExtentions::SafeInvoke(&ev, 6);
  EXPECT_EQ(calls, 6);
}

TEST(WaitAction, WaitsForTheEventThenDetachesItsListener) {
  TestHost host;
  auto& mono = GameObject::Create("M").AddComponent<Mono>();
  MyGameEvent<> closed;
  MyGameEvent<int> paid;
  MyGameEvent<int, bool> rewarded;
  int callbacks = 0;
  ComponentExtentsions::WaitAction(mono, closed, [&] { ++callbacks; });
  ComponentExtentsions::WaitAction(mono, paid, [&] { ++callbacks; });
  RoutineHandle silent = ComponentExtentsions::WaitAction(mono, rewarded);  // no callback
  // The listener is attached before any frame has run, so an event fired right after WaitAction
  // returns is not missed.
  EXPECT_EQ(closed.ListenerCount(), 1u);
  host.Step(3);
  EXPECT_EQ(callbacks, 0);

  closed.Invoke();
  paid.Invoke(3);
  rewarded.Invoke(1, true);
  // The results are checked after a frame, which gives the waiting routines their turn to finish.
  host.Step();
  EXPECT_EQ(callbacks, 2);
  EXPECT_FALSE(silent.IsRunning());
  EXPECT_EQ(closed.ListenerCount(), 0u);
  EXPECT_EQ(paid.ListenerCount(), 0u);
  EXPECT_EQ(rewarded.ListenerCount(), 0u);
  // Each wait is good for one firing: with the listener detached, a second Invoke leaves the count
  // at 2.
  closed.Invoke();
  host.Step();
  EXPECT_EQ(callbacks, 2);
}

TEST(WaitAction, AStoppedWaitOrAVanishedEventLeavesNothingBehind) {
  TestHost host;
  auto& mono = GameObject::Create("M").AddComponent<Mono>();
  MyGameEvent<> ev;
  int callbacks = 0;
  RoutineHandle h = ComponentExtentsions::WaitAction(mono, ev, [&] { ++callbacks; });
  h.Stop();
  host.Step();
  EXPECT_EQ(ev.ListenerCount(), 0u) << "a stopped wait takes its listener with it";
  ev.Invoke();
  host.Step();
  EXPECT_EQ(callbacks, 0);

  auto gone = std::make_unique<MyGameEvent<int>>();
  RoutineHandle orphan = ComponentExtentsions::WaitAction(mono, *gone, [&] { ++callbacks; });
  // Destroys the event while the routine still waits on it. The wait has to end by itself, without
  // running its callback, as nothing can fire the event any more.
  gone.reset();
  host.Step(2);
  EXPECT_FALSE(orphan.IsRunning());
  EXPECT_EQ(callbacks, 0);
}
