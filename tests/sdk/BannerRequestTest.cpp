// The banner through the ad manager, the MAX adapter and the local ad
// network: a failed load leaves no banner behind, the game's request on
// every scene load neither piles up nor creates a second banner, and every
// accepted request is answered once.
#include <gtest/gtest.h>

#include "platform/desktop/services/AdServices.h"
#include "sdk/AdTestSupport.h"
#include "sdk/ads/ApplovinAdMediation.h"

using namespace Tidekit::Ads;
using Tidekit::Desktop::LocalAdNetwork;

namespace {

constexpr const char* kBannerSettings = R"({
  "modeInDevelopmentBuild": "SameAsRelease",
  "showsBannerOnOpen": false,
  "usesInterstitial": false,
  "usesRewardBasedVideo": false,
  "setsDefaultConditions": false,
  "maxAdIdsForAndroid": {"BannerId": "max-banner", "InterstitialId": "max-inter", "RewardedVideoId": "max-rewarded"}
})";

class BannerRequest : public adtest::AdFixture {
 protected:
  void SetUp() override {
    Tidekit::Desktop::LocalAdNetworkSettings s;
    s.loadDelaySeconds = 1;
    services = Tidekit::Desktop::InstallLocalAdServices(host.engine(), s);
    Settings(kBannerSettings);
    StartAds();
    ASSERT_EQ(Ads().adMediation()->Type, AdMediationType::ApplovinMax);
  }
  LocalAdNetwork& network() { return services->network(); }

  struct Answers {
    int successes = 0;
    std::vector<AdError> failures;
    [[nodiscard]] int total() const { return successes + static_cast<int>(failures.size()); }
    AdManager::SuccessCallback success() {
      return [this] { ++successes; };
    }
    AdManager::FailureCallback failure() {
      return [this](AdError e) { failures.push_back(e); };
    }
  };

  std::unique_ptr<Tidekit::Desktop::LocalAdServices> services;
};

}  // namespace

TEST_F(BannerRequest, AFailedLoadDestroysTheBannerSoTheNextRequestMakesOnlyOne) {
  network().hooks().failNextLoads = 1;
  Answers failed;
  Ads().ShowBanner(failed.success(), failed.failure());
  ASSERT_TRUE(host.StepUntil([&] { return failed.total() > 0; }, 30));
  EXPECT_EQ(failed.failures, std::vector<AdError>{AdError::FailedToLoad});
  // The failure reached the manager with the banner already gone.
  EXPECT_EQ(network().BannersOfUnit("max-banner"), 0);
  EXPECT_EQ(Ads().adMediation()->bannerState(), AdMediation::AdState::Idle);

  Answers next;
  Ads().ShowBanner(next.success(), next.failure());
  ASSERT_TRUE(host.StepUntil([&] { return next.total() > 0; }, 30));
  EXPECT_EQ(next.successes, 1);
  EXPECT_TRUE(Ads().IsBannerShown());
  EXPECT_EQ(network().BannersOfUnit("max-banner"), 1);
  EXPECT_EQ(network().MostBannersOfAUnit(), 1);
}

TEST_F(BannerRequest, AHiddenBannerIsDestroyedBeforeTheUnitGetsANewOne) {
  Answers first;
  Ads().ShowBanner(first.success(), first.failure());
  ASSERT_TRUE(host.StepUntil([&] { return first.total() > 0; }, 30));
  Ads().HideBanner();
  EXPECT_EQ(network().BannersOfUnit("max-banner"), 1);  // hidden, still the SDK's

  Answers again;
  Ads().ShowBanner(again.success(), again.failure());
  ASSERT_TRUE(host.StepUntil([&] { return again.total() > 0; }, 30));
  EXPECT_EQ(again.successes, 1);
  EXPECT_EQ(network().MostBannersOfAUnit(), 1);

  // Destroying acts on a banner that is created but not filled yet.
  Ads().HideBanner();
  Answers pending;
  Ads().ShowBanner(pending.success(), pending.failure());
  ASSERT_TRUE(host.StepUntil(
      [&] {
        return network().BannersOfUnit("max-banner") == 1 &&
               Ads().adMediation()->bannerState() == AdMediation::AdState::Shown;
      },
      30));
  Ads().DestroyBanner();
  EXPECT_EQ(network().BannersOfUnit("max-banner"), 0);
}

TEST_F(BannerRequest, EveryRequestIsAnsweredOnceAndTheShownBannerServesLaterOnes) {
  // Two requests before the load answers: the slot holds the later one, the
  // earlier is answered that it gave way.
  Answers earlier, later;
  Ads().ShowBanner(earlier.success(), earlier.failure());
  Ads().ShowBanner(later.success(), later.failure());
  EXPECT_EQ(earlier.failures, std::vector<AdError>{AdError::FailedToPlay});
  ASSERT_TRUE(host.StepUntil([&] { return later.total() > 0; }, 30));
  host.StepSeconds(1);
  EXPECT_EQ(later.successes, 1);
  EXPECT_EQ(earlier.total(), 1);

  // The game asks again on every scene load: each is answered at once by
  // the banner on screen, and no further banner is created.
  const int shows = bridge->Count("ad_banner_show");
  std::vector<Answers> sceneLoads(6);
  for (auto& a : sceneLoads) {
    Ads().ShowBanner(a.success(), a.failure());
    host.StepSeconds(6);  // a load turn or more between scene loads
  }
  for (const auto& a : sceneLoads) {
    EXPECT_EQ(a.successes, 1);
    EXPECT_TRUE(a.failures.empty());
  }
  EXPECT_EQ(network().BannersOfUnit("max-banner"), 1);
  EXPECT_EQ(network().MostBannersOfAUnit(), 1);
  EXPECT_EQ(bridge->Count("ad_banner_show"), shows);
}
