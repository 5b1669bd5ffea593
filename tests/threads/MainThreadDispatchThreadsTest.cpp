// Several service threads queue actions while the main thread runs frames;
// every action runs exactly once, on the main thread, in each producer's
// order. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/TestHost.h"
#include "sdk/core/MainThreadActionContainer.h"

namespace {

using Tidekit::MainThreadActionContainer;

TEST(MainThreadDispatchThreadsTest, ManyProducersWhileTheMainThreadInvokes) {
  {
    engine::TestHost host;
    MainThreadActionContainer::EnsureStarted();
    constexpr int kThreads = 6;
    constexpr int kPerThread = 3000;
    // Touched only on the main thread, by the actions themselves.
    std::vector<int> lastSeen(kThreads, -1);
    int total = 0;
    int outOfOrder = 0;
    int offMain = 0;
    std::atomic<int> producersDone{0};
    std::atomic<bool> go{false};

    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
      producers.emplace_back([&, t] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < kPerThread; ++i) {
          auto action = [&, t, i] {
            if (!MainThreadActionContainer::IsInMainThread()) ++offMain;
            if (lastSeen[t] != i - 1) ++outOfOrder;
            lastSeen[t] = i;
            ++total;
          };
          // Alternate the flag: off the main thread both forms queue.
          MainThreadActionContainer::AddActionOnUpdate(action, i % 2 == 0);
          if (i % 500 == 0) MainThreadActionContainer::AddActionAfterUpdate([&] { (void)total; });
        }
        producersDone.fetch_add(1);
      });
    }
    go.store(true);
    while (producersDone.load() < kThreads) host.Step();
    host.Step();
    for (auto& p : producers) p.join();
    host.Step();

    EXPECT_EQ(total, kThreads * kPerThread);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(offMain, 0);
    EXPECT_FALSE(MainThreadActionContainer::actionContainerOnUpdate().hasActions());
  }
}

TEST(MainThreadDispatchThreadsTest, ActionsThatQueueMoreWhileProducersRun) {
  {
    engine::TestHost host;
    MainThreadActionContainer::EnsureStarted();
    std::atomic<bool> stop{false};
    int chained = 0;
    std::thread producer([&] {
      while (!stop.load()) MainThreadActionContainer::AddActionOnUpdate([] {});
    });
    // Each frame's action queues the next one from inside Invoke.
    std::function<void()> chain = [&] {
      ++chained;
      if (chained < 50) MainThreadActionContainer::AddActionOnUpdate(chain);
    };
    MainThreadActionContainer::AddActionOnUpdate(chain);
    for (int i = 0; i < 60; ++i) host.Step();
    stop.store(true);
    producer.join();
    EXPECT_EQ(chained, 50);
  }
}

}  // namespace
