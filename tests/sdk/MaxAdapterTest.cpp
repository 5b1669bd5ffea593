#include <gtest/gtest.h>

#include "common/NullMaxSdk.h"
#include "sdk/AdTestSupport.h"
#include "sdk/ads/AdmobAppOpenAds.h"
#include "sdk/ads/ApplovinAdMediation.h"
#include "sdk/platform/IAppOpenAdSdk.h"
#include "sdk/platform/IHeaderBiddingSdk.h"
#include "sdk/platform/IMaxSdk.h"

using namespace Tidekit::Ads;
using namespace Tidekit::Platform;

namespace {

// A MAX SDK that records what it is asked and reports what the test says.
class ScriptedMax final : public velmora_test::NullMaxSdk {
 public:
  // One list holds the calls of all formats in the order they arrive, so a test can check that a
  // parameter was set before the load it belongs to. Readiness queries are not recorded.
  std::vector<std::string> calls;
  // Interstitials and rewarded ads share this set. Recording a load does not add to it: a test has
  // to insert the id before the ad counts as ready.
  std::set<std::string> ready;

  // Plays the SDK's side: takes the event that the base class builds, adds the error text and
  // sends it to whoever listens. The text defaults to empty for reports that carry no error.
  void Report(MaxAdKind kind, MaxEventType type, const std::string& id, std::string error = {}) {
    MaxAdEvent e = Event(kind, type, id);
    e.errorMessage = std::move(error);
    Send(e);
  }

  void SetSdkKey(const std::string& k) override { calls.push_back("key " + k); }
  void InitializeSdk() override {
    // Recorded before the base call, so anything recorded as a result of initialization would come
    // after "init" in the list.
    calls.push_back("init");
    NullMaxSdk::InitializeSdk();
  }
  void CreateBanner(const std::string& id, MaxBannerPosition p) override {
    // The position is written as its number, so an expected text such as "banner B at 7" checks
    // the position mapping together with the call.
    calls.push_back("banner " + id + " at " + std::to_string(static_cast<int>(p)));
  }
  void DestroyBanner(const std::string& id) override { calls.push_back("destroy " + id); }
  void LoadInterstitial(const std::string& id) override { calls.push_back("load " + id); }
  bool IsInterstitialReady(const std::string& id) const override { return ready.count(id) > 0; }
  void ShowInterstitial(const std::string& id) override { calls.push_back("show " + id); }
  void LoadRewardedAd(const std::string& id) override { calls.push_back("load " + id); }
  bool IsRewardedAdReady(const std::string& id) const override { return ready.count(id) > 0; }
  void ShowRewardedAd(const std::string& id) override { calls.push_back("show " + id); }
  void SetBannerLocalExtraParameter(const std::string& id, const std::string& k, const std::string& v) override {
    calls.push_back("extra " + id + " " + k + "=" + v);
  }
  void SetInterstitialLocalExtraParameter(const std::string& id, const std::string& k, const std::string& v) override {
    calls.push_back("extra " + id + " " + k + "=" + v);
  }
  void SetRewardedAdLocalExtraParameter(const std::string& id, const std::string& k, const std::string& v) override {
    calls.push_back("extra " + id + " " + k + "=" + v);
  }
};

class ScriptedBidder final : public IHeaderBiddingSdk {
 public:
  bool fail = false;
  int requests = 0;
  void Initialize(const std::string&) override {}
  // Answers inside the request call itself, so a load that waits for the bid has already gone on
  // to MAX when the adapter's method returns. Both outcomes count as a request.
  void Answer(OnResponse s, OnError f) {
    ++requests;
    fail ? f("timeout") : s("bid");
  }
  void RequestBanner(int, int, const std::string&, OnResponse s, OnError f) override { Answer(s, f); }
  void RequestInterstitial(const std::string&, OnResponse s, OnError f) override { Answer(s, f); }
  void RequestVideo(int, int, const std::string&, OnResponse s, OnError f) override { Answer(s, f); }
};

class MaxAdapter : public adtest::AdFixture {
 protected:
  // The fakes are created by their member initializers, which run before this body, so they exist
  // when they are registered. Registration and settings have to come before StartAds, which sets
  // up the mediation from them.
  MaxAdapter() {
    AdSdkRegistry::SetMaxSdk(max);
    AdSdkRegistry::SetHeaderBiddingSdk(bidder);
    // The Amazon section names a banner and an interstitial id but none for rewarded video. The
    // one-letter MAX ids are what the expected call texts contain.
    Settings(R"({"modeInDevelopmentBuild": "SameAsRelease", "showsBannerOnOpen": false,
                 "amazonAdIdsForAndroid": {"AppId": "app", "BannerId": "amz-b", "InterstitialId": "amz-i"},
                 "maxAdIdsForAndroid": {"BannerId": "B", "InterstitialId": "I", "RewardedVideoId": "R"}})");
    StartAds();
    // The cast gives null if another mediation was started. StartsWithTheKeyAndMapsTheGeography
    // asserts that it is not null; the other tests rely on it.
    adapter = dynamic_cast<ApplovinAdMediation*>(Ads().adMediation());
  }
  std::shared_ptr<ScriptedMax> max = std::make_shared<ScriptedMax>();
  std::shared_ptr<ScriptedBidder> bidder = std::make_shared<ScriptedBidder>();
  ApplovinAdMediation* adapter = nullptr;
};

}  // namespace

TEST(ApplovinAdMediation, BannerPositionsMapToMaxCodes) {
  // Positions 0 to 3 keep their number, while 4, 5 and 6 become 6, 7 and 8, so codes 4 and 5 do
  // not appear. Values outside the enum, here 7 and -1, fall back to 3, which is also the code of
  // position 3.
  const std::pair<int, int> table[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 6}, {5, 7}, {6, 8}, {7, 3}, {-1, 3}};
  for (auto [position, code] : table)
    EXPECT_EQ(static_cast<int>(ApplovinAdMediation::ToMaxBannerPosition(static_cast<AdPosition>(position))), code)
        << position;
}

TEST_F(MaxAdapter, StartsWithTheKeyAndMapsTheGeography) {
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(max->calls.back(), "init");
  EXPECT_EQ(Ads().GetConsentManagementPlatformStatus(), ConsentManagementPlatformStatus::Obtained);  // GDPR
  EXPECT_TRUE(Ads().IsInitedAdMediation());
}

// The first load of a format asks for one bid and passes the answer to MAX as a local extra
// parameter before loading. A failed bid travels the same way under another key and does not stop
// the load.
TEST_F(MaxAdapter, BidsOnceBeforeTheFirstLoadAndLoadsEvenWhenTheBidFails) {
  bidder->fail = true;
  max->calls.clear();
  adapter->LoadBanner(AdPosition::BottomCenter);
  EXPECT_EQ(max->calls, (std::vector<std::string>{"extra B amazon_ad_error=timeout", "banner B at 7"}));
  // The fake only records CreateBanner and sends no loaded event, so the adapter counts the banner
  // as shown from the creation call on.
  EXPECT_TRUE(adapter->IsBannerShown());
  adapter->LoadBanner(AdPosition::BottomCenter);  // shown: no second banner
  EXPECT_EQ(max->calls.size(), 2u);
  adapter->DestroyBanner();
  // The bidder would succeed from here on, but the banner has used its one bid. The changed answer
  // first shows in the interstitial below, which bids for itself.
  bidder->fail = false;
  adapter->LoadBanner(AdPosition::TopLeft);  // not the first load: no bid
  EXPECT_EQ(max->calls.back(), "banner B at 0");
  EXPECT_EQ(bidder->requests, 1);

  adapter->LoadInterstitial();
  adapter->LoadInterstitial();  // already loading
  EXPECT_EQ(std::count(max->calls.begin(), max->calls.end(), "load I"), 1);
  // The last entry is "load I", so the one before it must be the bid: it reached the SDK ahead of
  // the load.
  EXPECT_EQ(max->calls[max->calls.size() - 2], "extra I amazon_ad_response=bid");
}

TEST_F(MaxAdapter, FailuresArePrefixedAndTheInterstitialCanStandInForAppOpen) {
  std::string failure;
  adapter->OnInterstitialFailedToPlay.Add([&](const std::string&, const std::string& e) { failure = e; });
  max->Report(MaxAdKind::Interstitial, MaxEventType::DisplayFailed, "I", "boom");
  // The adapter puts the kind of failure before the SDK's own text, so listeners can tell a failed
  // display from a failed load.
  EXPECT_EQ(failure, "FailedToPlay:boom");

  adapter->AppOpenAdsStyle = AdMediation::AppOpenAdsType::OnlyAdmob;
  max->ready.insert("I");
  EXPECT_FALSE(adapter->IsAppOpenAdLoaded());  // only AdMob counts
  // The style is read at each query: the same ready interstitial that did not count a moment ago
  // now does, without a reload.
  adapter->AppOpenAdsStyle = AdMediation::AppOpenAdsType::AdmobAndInterstitial;
  EXPECT_TRUE(adapter->IsAppOpenAdLoaded());
  EXPECT_TRUE(adapter->ShouldShowPreAdsDialogForAppOpenAds());

  // Two counters show which event a hide is routed to. An interstitial shown in place of an
  // app-open ad must raise the app-open event and leave the interstitial's listeners alone.
  int appOpenHidden = 0, interstitialHidden = 0;
  adapter->OnAppOpenAdHidden.Add([&](const std::string&) { ++appOpenHidden; });
  adapter->OnInterstitialHidden.Add([&](const std::string&) { ++interstitialHidden; });
  adapter->ShowAppOpenAd();
  EXPECT_EQ(max->calls.back(), "show I");
  max->Report(MaxAdKind::Interstitial, MaxEventType::Displayed, "I");
  max->Report(MaxAdKind::Interstitial, MaxEventType::Hidden, "I");
  EXPECT_EQ(appOpenHidden, 1);
  EXPECT_EQ(interstitialHidden, 0);
  // Hiding must also return the interstitial to Idle and clear the mark that it was standing in,
  // or the adapter would stay in app-open mode after the ad is gone.
  EXPECT_EQ(adapter->interstitialState(), AdMediation::AdState::Idle);
  EXPECT_FALSE(adapter->isInterstitialShownAsAppOpen());
}

namespace {

// Keeps the callbacks it is given so that a test can fire them as the SDK would. Show and Destroy
// do nothing, so no event follows from them.
class ScriptedAppOpenAd final : public IAppOpenAd {
 public:
  AppOpenAdCallbacks callbacks;
  void SetCallbacks(AppOpenAdCallbacks c) override { callbacks = std::move(c); }
  void Show() override {}
  void Destroy() override {}
  std::string AdSourceName() const override { return "AdMob Network"; }
  std::string AdSourceInstanceName() const override { return "instance-7"; }
};

class ScriptedAppOpenSdk final : public IAppOpenAdSdk {
 public:
  int loads = 0;
  LoadDone pending;
  // Holds the completion instead of calling it, which keeps the ad in its loading state until the
  // test runs `pending`. A later load replaces the stored completion.
  void Load(const std::string&, LoadDone done) override {
    ++loads;
    pending = std::move(done);
  }
};

}  // namespace

TEST_F(MaxAdapter, AppOpenAdExpiresAfterFourHoursAndPaysInMicros) {
  auto sdk = std::make_shared<ScriptedAppOpenSdk>();
  AdSdkRegistry::SetAppOpenAdSdk(sdk);
  auto ads = std::make_shared<AdmobAppOpenAds>("app-open-unit");
  std::vector<std::string> failures;
  ads->OnFailedToLoad.Add([&](const std::string&, const std::string& e) { failures.push_back(e); });
  // Showing with nothing loaded is reported through the load-failure event, at once and within the
  // call.
  ads->Show();
  EXPECT_EQ(failures, std::vector<std::string>{"AdMob AppOpenAd is not loaded yet."});

  ads->Load();
  ads->Load();  // loading: nothing
  EXPECT_EQ(sdk->loads, 1);
  auto ad = std::make_shared<ScriptedAppOpenAd>();
  // An ad together with no error is the successful answer.
  sdk->pending(ad, std::nullopt);
  EXPECT_TRUE(ads->IsAvailable());
  std::optional<AdRevenue> paid;
  ads->OnRevenuePaid.Add([&](const std::string&, const AdRevenue& r) { paid = r; });
  // The amount is in millionths of the currency: 25000 / 1,000,000 = 0.025.
  ad->callbacks.onPaid(25000, "USD", "PRECISE");
  ASSERT_TRUE(paid);
  EXPECT_DOUBLE_EQ(paid->Revenue(), 0.025);
  EXPECT_EQ(paid->AdNetwork(), "AdMob Network");
  // The revenue's ad unit is the instance name of the source that filled the ad. The unit id given
  // to the constructor is reported as the placement instead.
  EXPECT_EQ(paid->AdUnitId(), "instance-7");
  EXPECT_EQ(paid->AdPlacementId(), "app-open-unit");
  EXPECT_EQ(paid->AdFormat(), "APPOPEN");

  // 3 h 59 min is 14340 s, and the ad still counts. Another 60 s make exactly 14400 s, which is
  // already too old.
  host.clock().Advance(3 * 3600 + 59 * 60);
  EXPECT_TRUE(ads->IsAvailable());
  host.clock().Advance(60);
  EXPECT_FALSE(ads->IsAvailable());
  ads->Load();  // an expired ad is released and loaded again
  EXPECT_EQ(sdk->loads, 2);

  AdmobAppOpenAds noId("");
  std::string error;
  noId.OnFailedToLoad.Add([&](const std::string&, const std::string& e) { error = e; });
  noId.Load();
  EXPECT_EQ(error, "Ad Unit ID must not be empty.");
}
