// The ad manager over the MAX adapter and the local ad network, with the
// network told to misbehave: every accepted request answers exactly once,
// game callbacks run on the main thread, and failed loads retry.
#include <gtest/gtest.h>

#include <thread>

#include "platform/desktop/services/AdServices.h"
#include "sdk/AdTestSupport.h"
#include "sdk/ads/ApplovinAdMediation.h"

using namespace Tidekit::Ads;
using Tidekit::Desktop::LocalAdNetwork;

namespace {

// Drives the ad manager from load to show to close by stepping the host, while the local network's
// hooks decide which thread answers, how often, and what fails. Start installs the network, feeds
// the settings and starts the ads; a test then waits for a loaded ad, shows it with callbacks that
// tally into an Answers, and closes it through network(). The first test does this for five
// callback modes inside one fixture, so process-wide state has to be rebuilt between them.
constexpr const char* kSettings = R"({
  "modeInDevelopmentBuild": "SameAsRelease",
  "showsBannerOnOpen": false,
  "setsDefaultConditions": false,
  "maxAdIdsForAndroid": {"BannerId": "max-banner", "InterstitialId": "max-inter", "RewardedVideoId": "max-rewarded"}
})";

class AdReliability : public adtest::AdFixture {
 protected:
  void Start(Tidekit::Desktop::LocalAdNetworkSettings s = {}) {
    // Overrides whatever the caller passed. The rewarded show below steps 2.5 s before it closes
    // the ad, so at 2 s the reward has been earned by then.
    s.rewardAfterSeconds = 2;
    services = Tidekit::Desktop::InstallLocalAdServices(host.engine(), s);
    Settings(kSettings);
    StartAds();
    ASSERT_EQ(Ads().adMediation()->Type, AdMediationType::ApplovinMax);
  }
  LocalAdNetwork& network() { return services->network(); }
  bool WaitFor(const std::function<bool()>& done, double seconds = 30) { return host.StepUntil(done, seconds); }

  struct Answers {
    std::atomic<int> successes{0}, failures{0};
    std::vector<AdError> codes;
    bool offMainThread = false;
    // Taken when the struct is built, so an Answers must be created on the test's main thread for
    // Note to compare against the right id.
    std::thread::id main = std::this_thread::get_id();
    void Note() {
      if (std::this_thread::get_id() != main) offMainThread = true;
    }
  };

  // Null until the services are installed, and network() dereferences it without a check.
  std::unique_ptr<Tidekit::Desktop::LocalAdServices> services;
};

}  // namespace

TEST_F(AdReliability, EveryRequestAnswersOnceOnTheMainThreadWhateverTheNetworkDoes) {
  struct Mode {
    const char* name;
    LocalAdNetwork::CallbackThread thread;
    bool twice;
  };
  for (Mode mode : {Mode{"network thread", LocalAdNetwork::CallbackThread::Network, false},
                    Mode{"called back twice", LocalAdNetwork::CallbackThread::Network, true},
                    Mode{"fresh threads", LocalAdNetwork::CallbackThread::FreshThread, false},
                    Mode{"fresh threads, twice", LocalAdNetwork::CallbackThread::FreshThread, true},
                    Mode{"caller's thread", LocalAdNetwork::CallbackThread::Caller, false}}) {
    SCOPED_TRACE(mode.name);
    // Drops the previous mode's network before the statics are reset; on the first pass the
    // pointer is null and nothing happens.
    services.reset();
    // Only this reset separates one mode from the next. The container, the bridge and the consent
    // query have to be put back after it and before Start.
    Tidekit::ProcessStatics::ResetAll();
    Tidekit::MainThreadActionContainer::EnsureStarted();
    Tidekit::AnalyticsBridge::Install(bridge);
    // The reset also drops the fixture's consent once a consent manager ran.
    Tidekit::Ads::AdManager::SetConsentQuery([this] { return consent; });
    Start();
    // The hooks belong to the network that Start has just built, so they are set anew in each
    // pass.
    network().hooks().callbackThread = mode.thread;
    network().hooks().duplicateCallbacks = mode.twice;

    // Rewarded, watched to the end.
    ASSERT_TRUE(WaitFor([&] { return Ads().IsRewardBasedVideoLoaded(); }));
    Answers rewarded;
    Ads().ShowRewardBasedVideoWithKey(
        "GetCoin",
        [&](const AdReward& r) {
          rewarded.Note();
          ++rewarded.successes;
        },
        [&](AdError e) {
          rewarded.Note();
          ++rewarded.failures;
        });
    host.StepSeconds(2.5);
    network().CloseAd();
    // Steps on after the close so that a second answer would have time to raise a count to 2
    // before the checks.
    host.StepSeconds(1);
    EXPECT_EQ(rewarded.successes, 1);
    EXPECT_EQ(rewarded.failures, 0);
    EXPECT_FALSE(rewarded.offMainThread);

    // Interstitial, closed by the player.
    ASSERT_TRUE(WaitFor([&] { return Ads().IsInterstitialLoaded(); }));
    Answers inter;
    Ads().ShowInterstitialWithKey(
        "GameOver",
        [&] {
          inter.Note();
          ++inter.successes;
        },
        [&](AdError) {
          inter.Note();
          ++inter.failures;
        });
    host.StepSeconds(0.5);
    network().CloseAd();
    host.StepSeconds(1);
    // The sum catches an interstitial that answers through both callbacks, which would give 2.
    EXPECT_EQ(inter.successes + inter.failures, 1);
    EXPECT_EQ(inter.successes, 1);
    EXPECT_FALSE(inter.offMainThread);

    // A rewarded video that fails to play.
    ASSERT_TRUE(WaitFor([&] { return Ads().IsRewardBasedVideoLoaded(); }));
    network().hooks().failNextPlays = 1;
    Answers failed;
    Ads().ShowRewardBasedVideoWithKey(
        "GetCoin", [&](const AdReward&) { ++failed.successes; },
        [&](AdError e) {
          failed.Note();
          failed.codes.push_back(e);
        });
    host.StepSeconds(1);
    // Comparing the whole list checks number and code together: two failures would leave two
    // entries and not match.
    EXPECT_EQ(failed.codes, std::vector<AdError>{AdError::FailedToPlay});
    EXPECT_EQ(failed.successes, 0);
    EXPECT_FALSE(failed.offMainThread);
    EXPECT_GE(Ads().GetTotalImpressionsOfRewardedVideos(), 1);
    // Paid impressions reach analytics at once, on the network's reporting
    // thread; the booking into AdData is the main thread's.
    EXPECT_GE(bridge->RevenueCount(), 2u);
    // Checked in every mode, the caller's thread one included: that hook must not bring revenue
    // reports onto the main thread.
    for (auto id : bridge->RevenueThreads()) EXPECT_NE(id, std::this_thread::get_id());
  }
}

TEST_F(AdReliability, FailedLoadsRetryAfterTheirInterval) {
  Tidekit::Desktop::LocalAdNetworkSettings s;
  s.loadDelaySeconds = 1;
  // Start would begin loading before the hook could be set, so its steps are repeated here with
  // the hook in between.
  services = Tidekit::Desktop::InstallLocalAdServices(host.engine(), s);
  network().hooks().failNextLoads = 2;  // the first interstitial load and the first rewarded load
  Settings(kSettings);
  StartAds();
  std::vector<double> failuresAt;
  ASSERT_TRUE(WaitFor(
      [&] {
        // The predicate is polled while the host steps, so it doubles as a clock that notes the
        // time of each new failure. It is a loop because both failures may show up in one poll: a
        // total going from 0 to 2 adds two entries with about the same time.
        while (static_cast<int>(failuresAt.size()) <
               bridge->Count("ad_interstitial_failtoload") + bridge->Count("ad_reward_failtoload"))
          failuresAt.push_back(engine::Time::realtimeSinceStartup());
        return Ads().IsInterstitialLoaded() && Ads().IsRewardBasedVideoLoaded();
      },
      60));
  ASSERT_EQ(failuresAt.size(), 2u);
  // Each retry waits 10 s, then for its turn of the load loop.
  EXPECT_GE(engine::Time::realtimeSinceStartup() - failuresAt[1], 10);
  // The failed first load plus one retry; a third start would mean a retry too many.
  EXPECT_EQ(bridge->Count("ad_interstitial_starttoload"), 2);
  EXPECT_EQ(bridge->Count("ad_reward_starttoload"), 2);
  auto reasons = bridge->Named("ad_interstitial_failtoload");
  ASSERT_EQ(reasons.size(), 1u);
  EXPECT_EQ(std::get<std::string>(reasons[0].values[0]), "FailedToLoad:NO_FILL");
}
