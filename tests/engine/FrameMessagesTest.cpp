// The frame's walks skip a behaviour for a message its type leaves empty:
// what each type does override it still gets, every frame, whatever the
// others around it leave out.
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

struct MessageCounts {
  int fixed = 0;
  int update = 0;
  int late = 0;
  int start = 0;
};

struct CountsStart : Behaviour {
  MessageCounts* counts = nullptr;
  void Start() override { ++counts->start; }
};
struct OnlyUpdate : CountsStart {
  void Update() override { ++counts->update; }
};
struct OnlyLate : CountsStart {
  void LateUpdate() override { ++counts->late; }
};
struct OnlyFixed : CountsStart {
  void FixedUpdate() override { ++counts->fixed; }
};
// Overrides Update in the middle of its line: the derived type inherits it.
struct UpdateAndLate : OnlyUpdate {
  void LateUpdate() override { ++counts->late; }
};

template <class B>
MessageCounts& Counted(MessageCounts& counts) {
  auto& go = GameObject::Create("Counted");
  go.AddComponent<B>().counts = &counts;
  return counts;
}

}  // namespace

TEST(FrameMessages, EachTypeGetsTheMessagesItOverridesEveryFrame) {
  TestHost host;
  host.set_frameDelta(host.engine().time().fixedDeltaTime);  // one fixed step a frame
  MessageCounts none, update, late, fixed, both;
  Counted<CountsStart>(none);
  Counted<OnlyUpdate>(update);
  Counted<OnlyLate>(late);
  Counted<OnlyFixed>(fixed);
  Counted<UpdateAndLate>(both);
  host.Step(4);
  struct Case {
    const char* type;
    const MessageCounts& got;
    int fixed, update, late;
  };
  for (const Case& c : {Case{"none", none, 0, 0, 0}, Case{"Update", update, 0, 4, 0}, Case{"LateUpdate", late, 0, 0, 4},
                        Case{"FixedUpdate", fixed, 4, 0, 0}, Case{"Update and LateUpdate", both, 0, 4, 4}}) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(c.got.start, 1);
    EXPECT_EQ(c.got.fixed, c.fixed);
    EXPECT_EQ(c.got.update, c.update);
    EXPECT_EQ(c.got.late, c.late);
  }
}

TEST(FrameMessages, ASkippedBehaviourStillStartsAndUpdatesAfterReactivation) {
  TestHost host;
  MessageCounts counts;
  auto& go = GameObject::Create("Late");
  go.AddComponent<OnlyLate>().counts = &counts;
  host.Step(2);
  go.SetActive(false);
  host.Step(2);
  go.SetActive(true);
  host.Step(3);
  EXPECT_EQ(counts.start, 1);
  EXPECT_EQ(counts.late, 5);
  EXPECT_EQ(counts.update, 0);
}

// The walks keep a list per message; behaviours made after it was drawn up,
// and those left when others are destroyed and the engine's list compacted,
// still get every frame's messages.
TEST(FrameMessages, BehavioursMadeOrLeftAfterDestroysKeepTheirMessages) {
  TestHost host;
  host.set_frameDelta(host.engine().time().fixedDeltaTime);
  MessageCounts first, doomed, spare, later;
  Counted<UpdateAndLate>(first);
  auto& doomedGo = GameObject::Create("Doomed");
  doomedGo.AddComponent<OnlyUpdate>().counts = &doomed;
  Counted<CountsStart>(spare);  // one with nothing to run, between them
  host.Step(2);
  Destroy(doomedGo);  // no more messages; gone at the end of the next frame
  host.Step(1);
  Counted<OnlyLate>(later);
  auto& fixedGo = GameObject::Create("Fixed");
  MessageCounts fixed;
  fixedGo.AddComponent<OnlyFixed>().counts = &fixed;
  host.Step(3);
  EXPECT_EQ(first.update, 6);
  EXPECT_EQ(first.late, 6);
  EXPECT_EQ(doomed.update, 2);
  EXPECT_EQ(later.late, 3);
  EXPECT_EQ(later.update, 0);
  EXPECT_EQ(fixed.fixed, 3);
}
