// Full-screen ads that close by themselves (a headless run, where nobody
// taps the ad screen) follow the ad's own rules: a rewarded ad is closed
// only once it has paid, unless the one in front of it leaves early.
#include <gtest/gtest.h>

#include "platform/desktop/services/AdServices.h"
#include "sdk/AdTestSupport.h"

using namespace Tidekit::Ads;
using Tidekit::Desktop::LocalAdNetwork;

namespace {

constexpr const char* kAutoCloseSettings = R"({
  "modeInDevelopmentBuild": "SameAsRelease",
  "showsBannerOnOpen": false,
  "setsDefaultConditions": false,
  "maxAdIdsForAndroid": {"BannerId": "max-banner", "InterstitialId": "max-inter", "RewardedVideoId": "max-rewarded"}
})";

class HeadlessAdClose : public adtest::AdFixture {
 protected:
  void Start(const LocalAdNetwork::Viewer& viewer = {}) {
    Tidekit::Desktop::LocalAdNetworkSettings s;
    s.autoCloseSeconds = 3;  // as a headless run sets it
    s.rewardAfterSeconds = 5;
    s.loadDelaySeconds = 1;
    services = Tidekit::Desktop::InstallLocalAdServices(host.engine(), s);
    if (viewer) services->network().SetViewer(viewer);
    Settings(kAutoCloseSettings);
    StartAds();
  }
  struct Outcome {
    int paid = 0;
    std::vector<AdError> failures;
    double closedAfter = -1;
  };
  /// One rewarded request, left to close by itself.
  Outcome WatchRewarded() {
    EXPECT_TRUE(host.StepUntil([&] { return Ads().IsRewardBasedVideoLoaded(); }, 30));
    Outcome o;
    const double start = host.engine().time().unscaledTime;
    Ads().ShowRewardBasedVideoWithKey(
        "SpinRoulette", [&](const AdReward&) { ++o.paid; }, [&](AdError e) { o.failures.push_back(e); });
    EXPECT_TRUE(host.StepUntil([&] { return o.paid + o.failures.size() > 0; }, 30));
    o.closedAfter = host.engine().time().unscaledTime - start;
    return o;
  }
  std::unique_ptr<Tidekit::Desktop::LocalAdServices> services;
};

}  // namespace

TEST_F(HeadlessAdClose, ARewardedAdClosesOnlyAfterItPaid) {
  Start();
  const Outcome o = WatchRewarded();
  EXPECT_EQ(o.paid, 1);
  EXPECT_TRUE(o.failures.empty());
  EXPECT_GE(o.closedAfter, 5.0);
  EXPECT_EQ(bridge->Named("ad_reward_end").size(), 1u);
  // The interstitial keeps its own close time.
  ASSERT_TRUE(host.StepUntil([&] { return Ads().IsInterstitialLoaded(); }, 30));
  bool closed = false;
  Ads().ShowInterstitialWithKey(
      "GameOver", [&] { closed = true; }, [&](AdError) {});
  host.StepSeconds(2.5);
  EXPECT_FALSE(closed);
  host.StepSeconds(1);
  EXPECT_TRUE(closed);
}

TEST_F(HeadlessAdClose, AViewerWhoLeavesEarlyIsNotPaid) {
  struct Case {
    const char* name;
    double stays;
    bool paid;
  };
  for (const Case c : {Case{"leaves after 2 s", 2, false}, Case{"stays 6 s", 6, true}}) {
    SCOPED_TRACE(c.name);
    services.reset();
    Tidekit::ProcessStatics::ResetAll();
    Tidekit::MainThreadActionContainer::EnsureStarted();
    Tidekit::AnalyticsBridge::Install(bridge);
    // The reset also drops the fixture's consent once a consent manager ran.
    Tidekit::Ads::AdManager::SetConsentQuery([this] { return consent; });
    bridge->Clear();
    Start([stays = c.stays](const LocalAdNetwork::ShowingAd&) { return stays; });
    const Outcome o = WatchRewarded();
    EXPECT_EQ(o.paid, c.paid ? 1 : 0);
    EXPECT_EQ(o.failures, c.paid ? std::vector<AdError>{} : std::vector<AdError>{AdError::SkippedByUser});
    const auto ends = bridge->Named("ad_reward_end");
    ASSERT_EQ(ends.size(), 1u);
  }
}
