/*
 * Drives the local ad network with a manual clock and checks which events reach its listener, in
 * what order and on which threads. The fixture builds the network from its settings and attaches a
 * recording listener; Run then moves time in frames, settling the network after each one, so a
 * test can check the results as soon as Run returns. Settings therefore have to be changed before
 * Start, while the failure hooks belong to the network and can be set only after it.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "engine/core/Clock.h"
#include "platform/desktop/services/LocalAdNetwork.h"

using namespace Tidekit::Desktop;
using Tidekit::Platform::MaxAdEvent;
using Tidekit::Platform::MaxAdKind;
using Tidekit::Platform::MaxEventType;

namespace {

// Records what the network reports. The callbacks arrive on the network's own threads while the
// test thread reads, hence the mutex. The entries of events and threads are pushed together under
// one lock, so the same index in both describes one event.
struct Listener final : Tidekit::Platform::IMaxSdkListener {
  std::mutex mutex;
  std::vector<MaxAdEvent> events;
  std::vector<std::thread::id> threads;
  bool initialized = false;
  void OnSdkInitialized(const Tidekit::Platform::MaxSdkConfiguration& c) override {
    std::lock_guard lock(mutex);
    initialized = c.isSuccessfullyInitialized;
  }
  void OnAdEvent(const MaxAdEvent& e) override {
    std::lock_guard lock(mutex);
    events.push_back(e);
    threads.push_back(std::this_thread::get_id());
  }
  // Copies the types out under the lock, so the caller can compare them without holding it.
  std::vector<MaxEventType> Types() {
    std::lock_guard lock(mutex);
    std::vector<MaxEventType> out;
    for (auto& e : events) out.push_back(e.type);
    return out;
  }
};

struct NetworkFixture : ::testing::Test {
  engine::ManualClock clock;
  LocalAdNetworkSettings settings;
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  std::unique_ptr<LocalAdNetwork> network;
  // Replaces any earlier network, so a test may call this again for a fresh run; the listener in
  // place at that moment is the one attached.
  void Start() {
    network = std::make_unique<LocalAdNetwork>(clock, settings);
    network->AddListener(listener);
  }
  /// Advances the clock in frames and settles after each, as the frame loop does.
  void Run(double seconds) {
    // Small steps let a task come due partway through the span, as in a real frame loop, instead
    // of in one jump. Run(0.1) is about six frames.
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      clock.Advance(1.0 / 60);
      network->Settle();
    }
  }
};

}  // namespace

TEST_F(NetworkFixture, LoadsAfterTheDelayOnItsThreadAndPaysOnTheReportingThread) {
  settings.loadDelaySeconds = 2;
  Start();
  network->InitializeSdk();
  network->LoadInterstitial("inter");
  // 1.9 s falls short of the 2 s delay; the next 0.2 s brings the total to 2.1 s and passes it.
  Run(1.9);
  EXPECT_FALSE(network->IsInterstitialReady("inter"));
  Run(0.2);
  EXPECT_TRUE(network->IsInterstitialReady("inter"));
  EXPECT_TRUE(listener->initialized);

  network->ShowInterstitial("inter");
  Run(0.5);
  ASSERT_TRUE(network->CurrentAd());
  network->CloseAd();
  Run(0.1);
  EXPECT_EQ(listener->Types(), (std::vector<MaxEventType>{MaxEventType::Loaded, MaxEventType::Displayed,
                                                          MaxEventType::RevenuePaid, MaxEventType::Hidden}));
  const auto main = std::this_thread::get_id();
  for (auto id : listener->threads) EXPECT_NE(id, main);
  // Index 0 is Loaded and index 2 is RevenuePaid, following the order checked above.
  EXPECT_NE(listener->threads[0], listener->threads[2]);  // revenue comes from the reporting thread
  EXPECT_DOUBLE_EQ(listener->events[2].info.revenue, settings.interstitialRevenue);
}

TEST_F(NetworkFixture, RewardNeedsTheFullWatchAndFailuresFollowTheHooks) {
  settings.rewardAfterSeconds = 3;
  Start();
  // One failure is armed, so the first load ends in LoadFailed and the second, identical call
  // succeeds.
  network->hooks().failNextLoads = 1;
  network->LoadRewardedAd("rv");
  Run(2.1);
  network->LoadRewardedAd("rv");
  Run(2.1);
  ASSERT_TRUE(network->IsRewardedAdReady("rv"));
  network->ShowRewardedAd("rv");
  // One second watched out of the three needed for the reward.
  Run(1);
  network->CloseAd();  // closed early: no reward
  Run(0.1);
  auto types = listener->Types();
  EXPECT_EQ(types[0], MaxEventType::LoadFailed);
  EXPECT_EQ(std::count(types.begin(), types.end(), MaxEventType::ReceivedReward), 0);
  EXPECT_EQ(types.back(), MaxEventType::Hidden);

  network->hooks().failNextPlays = 1;
  network->LoadRewardedAd("rv");
  Run(2.1);
  network->ShowRewardedAd("rv");
  Run(0.2);
  // A refused play ends in DisplayFailed and leaves no current ad, although the load before it
  // went through.
  EXPECT_EQ(listener->Types().back(), MaxEventType::DisplayFailed);
  EXPECT_FALSE(network->CurrentAd());
}

TEST_F(NetworkFixture, SameSeedSameFills) {
  settings.fillRate = 0.5;
  settings.seed = 42;
  auto outcomes = [&] {
    // A new listener as well as a new network, so the second run's events are not appended to the
    // first's.
    listener = std::make_shared<Listener>();
    Start();
    for (int i = 0; i < 20; ++i) network->LoadInterstitial(std::string("i").append(std::to_string(i)));
    Run(2.1);
    return listener->Types();
  };
  const auto first = outcomes();
  EXPECT_EQ(outcomes(), first);
  // With a fill rate of 0.5 over 20 loads both outcomes must occur; otherwise two equal runs would
  // prove nothing about the seed.
  EXPECT_NE(std::count(first.begin(), first.end(), MaxEventType::Loaded), 0);
  EXPECT_NE(std::count(first.begin(), first.end(), MaxEventType::LoadFailed), 0);
}
