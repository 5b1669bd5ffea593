/*
 * Runs callbacks bound to an object through that object's life: alive, marked for destruction, and
 * gone. Each table row binds one kind of callable and wraps it in a thunk that turns its result
 * into text, so a single loop can drive them all. The target's counter shows whether a call really
 * arrived.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/TestHost.h"
#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

struct CallTarget : Behaviour {
  int calls = 0;
  void Bump() { ++calls; }
  int Add(int a, int b) {
    ++calls;
    return a + b;
  }
};

// One bound callback, called with the case's arguments; its result as text.
using WeakCallThunk = std::function<std::string()>;

struct WeakCallCase {
  const char* name;
  // Takes the target as an argument because each case runs with a new host and a new target.
  std::function<WeakCallThunk(CallTarget*)> bind;
  std::string whileAlive;  // the result while the target lives
  std::string dropped;     // the result once it is destroyed
};

}  // namespace

TEST(WeakCall, CallsTheLiveObjectWithItsArgumentsAndDropsTheCallOnceItIsDestroyed) {
  const WeakCallCase cases[] = {
      {"member function, no arguments",
       [](CallTarget* t) -> WeakCallThunk {
         auto call = WeakCall(t, &CallTarget::Bump);
         // The text is made here, whether or not the call arrives, so for this row only the
         // counter tells the two apart.
         return [call] {
           call();
           return std::string("done");
         };
       },
       "done", "done"},
      {"member function, arguments and a result",
       [](CallTarget* t) -> WeakCallThunk {
         auto call = WeakCall(t, &CallTarget::Add);
         // A dropped call still has to return something: 0 for an int, false for a bool.
         return [call] { return std::to_string(call(2, 3)); };
       },
       "5", "0"},
      {"lambda with a capture, an argument and a result",
       [](CallTarget* t) -> WeakCallThunk {
         auto call = WeakCall(t, [suffix = std::string("!")](CallTarget& self, const std::string& s) {
           ++self.calls;
           return s + suffix;
         });
         return [call] { return call("hi"); };
       },
       "hi!", ""},
      {"move-only argument forwarded",
       [](CallTarget* t) -> WeakCallThunk {
         auto call = WeakCall(t, [](CallTarget& self, std::unique_ptr<int> p) {
           ++self.calls;
           return *p;
         });
         // The thunk runs three times, so it makes a new pointer for each call.
         return [call] { return std::to_string(call(std::make_unique<int>(7))); };
       },
       "7", "0"},
      {"through a std::function, as the engine's callbacks hold it",
       [](CallTarget* t) -> WeakCallThunk {
         // Called with 1, so the counter rises by one as in the other rows.
         std::function<bool(int)> call = WeakCall(t, [](CallTarget& self, int n) {
           self.calls += n;
           return true;
         });
         return [call] { return std::string(call(1) ? "true" : "false"); };
       },
       "true", "false"},
  };
  for (const WeakCallCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    auto& target = GameObject::Create("Target").AddComponent<CallTarget>();
    const WeakCallThunk thunk = c.bind(&target);
    EXPECT_EQ(thunk(), c.whileAlive);
    EXPECT_EQ(target.calls, 1);

    Destroy(target.gameObject());
    EXPECT_EQ(thunk(), c.whileAlive) << "still alive until the end of the frame";
    // The counter is read before the step, since the reference to the target must not be used once
    // the object is gone.
    EXPECT_EQ(target.calls, 2);
    host.Step();

    // A new object may take the dead one's slot; the call must not reach it.
    auto& successor = GameObject::Create("Successor").AddComponent<CallTarget>();
    EXPECT_EQ(thunk(), c.dropped);
    EXPECT_EQ(successor.calls, 0);
  }
}
