/*
 * Pins down when an action handed to the main-thread queues runs: inside the call, in the next
 * frame, or one frame later still. The tests build a fresh host, start the dispatcher with
 * EnsureStarted, add lambdas that record their run in locals, and move time on with Step. The
 * recorded order is what gets compared, so a change in queue order or phase order shows up as a
 * different list.
 */
#include "sdk/core/MainThreadActionContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "sdk/core/SdkTestHost.h"
#include "engine/core/Engine.h"

namespace {

using Tidekit::MainThreadActionContainer;

TEST(MainThreadActionContainerTest, InvokesAtOnceOnlyWhenAskedAndOnTheKnownMainThread) {
  Tidekit::testing::SdkTestHost sdk;
  std::vector<std::string> ran;
  // Before the dispatcher starts no thread is the main thread: queued.
  EXPECT_EQ(MainThreadActionContainer::mainThreadId(), MainThreadActionContainer::kUnknownThreadId);
  // The true asks for an immediate run, but with no known main thread the action waits in the
  // queue instead of being dropped.
  MainThreadActionContainer::AddActionOnUpdate([&] { ran.push_back("early"); }, true);
  EXPECT_TRUE(ran.empty());

  MainThreadActionContainer::EnsureStarted();
  EXPECT_TRUE(MainThreadActionContainer::IsInMainThread());
  MainThreadActionContainer::AddActionOnUpdate([&] { ran.push_back("now"); }, true);
  EXPECT_EQ(ran, std::vector<std::string>{"now"});
  MainThreadActionContainer::AddActionOnUpdate([&] { ran.push_back("queued"); }, false);
  // A null action must neither throw nor disturb its neighbours: the Step below still runs "early"
  // and "queued".
  MainThreadActionContainer::AddActionOnUpdate(nullptr, false);
  EXPECT_EQ(ran.size(), 1u);

  sdk->Step();
  // "now" leads because it ran inside its own call; the other two follow in the order they were
  // added.
  EXPECT_EQ(ran, (std::vector<std::string>{"now", "early", "queued"}));
}

TEST(MainThreadActionContainerTest, OtherThreadIsNotTheMainThread) {
  Tidekit::testing::SdkTestHost sdk;
  MainThreadActionContainer::EnsureStarted();
  bool ranOnWorker = false;
  bool workerIsMain = true;
  std::thread worker([&] {
    workerIsMain = MainThreadActionContainer::IsInMainThread();
    // The flag turns true on whichever thread runs the action, since a running thread's id never
    // equals a default-constructed one. False after the join therefore means the action was queued
    // despite the true.
    MainThreadActionContainer::AddActionOnUpdate([&] { ranOnWorker = std::this_thread::get_id() != std::thread::id(); },
                                                 true);
  });
  // The join orders the worker's writes before the reads below, so plain bools are enough.
  worker.join();
  EXPECT_FALSE(workerIsMain);
  EXPECT_FALSE(ranOnWorker);
  sdk->Step();
  EXPECT_TRUE(ranOnWorker);
}

TEST(MainThreadActionContainerTest, ActionsQueuedWhileInvokingRunNextFrame) {
  Tidekit::testing::SdkTestHost sdk;
  MainThreadActionContainer::EnsureStarted();
  std::vector<int> ran;
  MainThreadActionContainer::AddActionOnUpdate([&] {
    ran.push_back(1);
    // Added while the queue is being run, so it must wait: the first Step gives 1, 2 and only the
    // second adds 3. Without that rule an action that re-adds itself would never let the frame
    // end.
    MainThreadActionContainer::AddActionOnUpdate([&] { ran.push_back(3); });
  });
  MainThreadActionContainer::AddActionOnUpdate([&] { ran.push_back(2); });
  sdk->Step();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  sdk->Step();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(MainThreadActionContainer::actionContainerOnUpdate().hasActions());
}

TEST(MainThreadActionContainerTest, EachPhaseRunsItsOwnQueueInFrameOrder) {
  Tidekit::testing::SdkTestHost sdk;
  MainThreadActionContainer::EnsureStarted();
  sdk->Step();  // the dispatcher's Start
  std::vector<std::string> ran;
  // Added in an order that differs from the expected one, so the result can only come from the
  // phases.
  MainThreadActionContainer::AddActionAfterUpdate([&] { ran.push_back("after"); });
  MainThreadActionContainer::AddActionOnUpdate([&] { ran.push_back("update"); });
  MainThreadActionContainer::AddActionOnPhysicsStep([&] { ran.push_back("physics"); });
  sdk->engine().time().timeScale = 0;  // no fixed step this frame
  sdk->Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"update", "after"}));
  sdk->engine().time().timeScale = 1;
  sdk->Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"update", "after", "physics"}));
}

TEST(MainThreadActionContainerTest, DispatcherSurvivesSceneLoads) {
  Tidekit::testing::SdkTestHost sdk;
  auto& scenes = sdk->engine().scenes();
  scenes.Register("Game", [](engine::Scene&) {});
  MainThreadActionContainer::EnsureStarted();
  scenes.LoadSceneNow("Game");
  EXPECT_TRUE(MainThreadActionContainer::IsInstantiated());
  bool ran = false;
  MainThreadActionContainer::AddActionOnUpdate([&] { ran = true; });
  sdk->Step();
  EXPECT_TRUE(ran);
}

}  // namespace
