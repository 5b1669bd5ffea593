/*
 * Drives AdManager through requests, loading, showing and closing, mostly against the dummy
 * mediation. A test first applies its settings, then starts the ads, then steps the host so that
 * the load loop and queued callbacks can run. Results are read from three places: the callbacks
 * gathered in Answers, the events counted by the analytics bridge, and the manager's own totals
 * and times. Tests that loop over cases reset the process-wide state at the start of each case and
 * must then install the bridge and the consent query again.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include <thread>

#include "sdk/AdTestSupport.h"
#include "sdk/platform/ITrackingStatus.h"
#include "sdk/ads/ApplovinAdMediation.h"
#include "sdk/ads/DummyAdMediation.h"
#include "sdk/ads/DummyAds.h"
#include "sdk/ads/conditions/ConditionFactory.h"
#include "sdk/records/RecordStore.h"
#include "sdk/records/UserDataManager.h"

using namespace Tidekit::Ads;
using Tidekit::Conditions::ConditionFactory;

namespace {

class AdManagerTest : public adtest::AdFixture {
 protected:
  void Offline() { host.engine().application().internetReachability = engine::NetworkReachability::NotReachable; }
  // The cast holds only while the dummy mediation is the chosen one, so call this after the ads
  // have started with settings that lead to it.
  DummyAds& Screen() { return *static_cast<DummyAdMediation*>(Ads().adMediation())->dummy(); }
  /// Starts the ads and runs the load loop until every start-up load ran.
  void StartAndLoad() {
    StartAds();
    host.StepUntil([&] { return Ads().PendingLoadCount() == 0; }, 60);
    host.Step();
  }
  // Presses the dummy screen's close button and gives the manager a moment to deliver what follows
  // from closing.
  void CloseScreen() {
    Screen().OnClickClose();
    host.StepSeconds(0.2);
  }
};

// Collects the outcome of requests. The callbacks capture this object by address, so it must stay
// in place until the request has been answered.
struct Answers {
  int successes = 0;
  std::vector<AdError> failures;
  AdManager::SuccessCallback success() {
    return [this] { ++successes; };
  }
  AdManager::FailureCallback failure() {
    return [this](AdError e) { failures.push_back(e); };
  }
  // Successes and failures together, so a test can tell that a request was answered exactly once,
  // whichever way it went.
  int total() const { return successes + static_cast<int>(failures.size()); }
};

}  // namespace

// Each check of a request, in its order: the first that fails names the code.
TEST_F(AdManagerTest, RequestChecksInTheirOrderForEachType) {
  struct Case {
    const char* what;
    bool consent, inited, available, conditionHolds;
    AdError interstitial, rewarded, banner;
  };
  // The first row shows that the order differs by type: with neither consent nor a start,
  // interstitial and banner report the consent, rewarded reports the start. Being switched off
  // comes before both for all three. In the last row the banner has no failure, since a banner
  // request may wait for its load.
  const Case cases[] = {
      {"nothing decided", false, false, true, true, AdError::NotDecidedConsent, AdError::NotInitedYet,
       AdError::NotDecidedConsent},
      {"consent, not started", true, false, true, true, AdError::NotInitedYet, AdError::NotInitedYet,
       AdError::NotInitedYet},
      {"started, no consent", false, true, true, true, AdError::NotDecidedConsent, AdError::NotDecidedConsent,
       AdError::NotDecidedConsent},
      {"switched off", false, false, false, true, AdError::NotAvailable, AdError::NotAvailable, AdError::NotAvailable},
      {"condition says no", true, true, true, false, AdError::SkippedByConditionToShow,
       AdError::SkippedByConditionToShow, AdError::SkippedByConditionToShow},
      {"nothing loaded yet", true, true, true, true, AdError::NotLoadedYet, AdError::NotLoadedYet, AdError::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a manager that has not been started, and the manager outlives a single loop
    // turn, so the process-wide state is cleared first. The next lines put back what the reset
    // removed.
    Tidekit::ProcessStatics::ResetAll();
    Tidekit::MainThreadActionContainer::EnsureStarted();
    Tidekit::AnalyticsBridge::Install(bridge);
    // The reset also drops the fixture's consent once a consent manager ran.
    Tidekit::Ads::AdManager::SetConsentQuery([this] { return consent; });
    Settings(R"({"showsBannerOnOpen": false})");
    // The query installed above reads this member when it is called, so setting it afterwards
    // still takes effect.
    consent = c.consent;
    Ads().isAvailable = c.available;
    if (c.inited) StartAds();
    // Sets a condition for each key used below, so the result does not depend on default
    // conditions.
    for (const char* key : {"GameOver", "SkipLevel", "banner_key"})
      Ads().SetConditionToShow(key,
                               c.conditionHolds ? ConditionFactory::Satisfied() : ConditionFactory::NonSatisfied());

    Answers i, r, b;
    Ads().ShowInterstitialWithKey("GameOver", i.success(), i.failure());
    Ads().ShowRewardBasedVideoWithKey(
        "SkipLevel", [&](const AdReward&) { ++r.successes; }, r.failure());
    Ads().ShowBannerWithKey("banner_key", b.success(), b.failure());
    // The host is not stepped before these checks: a refusal has to be reported within the call
    // itself.
    ASSERT_EQ(i.failures.size(), 1u);
    EXPECT_EQ(i.failures[0], c.interstitial);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0], c.rewarded);
    if (c.banner == AdError::None)
      EXPECT_TRUE(b.failures.empty());
    else
      EXPECT_EQ(b.failures, std::vector<AdError>{c.banner});
    // Asking for the check directly must give the same code as the request did.
    EXPECT_EQ(Ads().EnsureCanShowInterstitial("GameOver"), c.interstitial);
  }
}

TEST_F(AdManagerTest, NotLoadedEventsDependOnNetworkAndFailureCallback) {
  Settings(R"({"showsBannerOnOpen": false})");
  StartAds();  // nothing loaded: the load loop has not turned yet
  Ads().ShowInterstitialWithKey("GameOver");
  EXPECT_EQ(bridge->Count("ad_interstitial_notloaded"), 1);  // sent without a failure callback too
  Ads().ShowRewardBasedVideoWithKey("SkipLevel");
  EXPECT_EQ(bridge->Count("ad_reward_notloaded"), 0);  // a silent refusal
  Answers r;
  Ads().ShowRewardBasedVideoWithKey("SkipLevel", {}, r.failure());
  EXPECT_EQ(bridge->Count("ad_reward_notloaded"), 1);

  // Without a network the same requests fail with a different code, and the not-loaded events stay
  // at their earlier counts even though failure callbacks are given.
  Offline();
  Answers i;
  Ads().ShowInterstitialWithKey("GameOver", {}, i.failure());
  Ads().ShowRewardBasedVideoWithKey("SkipLevel", {}, r.failure());
  EXPECT_EQ(i.failures, std::vector<AdError>{AdError::NotInternetReachable});
  EXPECT_EQ(r.failures.back(), AdError::NotInternetReachable);
  EXPECT_EQ(bridge->Count("ad_interstitial_notloaded"), 1);
  EXPECT_EQ(bridge->Count("ad_reward_notloaded"), 1);
}

// An app-open request that is refused still raises the ended event, so a listener waiting for the
// end is not left hanging. The started event must not come with it.
TEST_F(AdManagerTest, AppOpenRefusedAtOnceEndsWithoutStarting) {
  Settings(R"({"usesAppOpenAds": true, "showsBannerOnOpen": false})");
  StartAds();
  int started = 0, ended = 0;
  Ads().OnAppOpenStarted.Add([&] { ++started; });
  Ads().OnAppOpenEnded.Add([&] { ++ended; });
  Answers a;
  Ads().ShowAppOpenAdWithDialog("default_appopen", a.success(), a.failure());
  EXPECT_EQ(a.failures, std::vector<AdError>{AdError::SkippedByConditionToShow});  // showsAppOpenAds is off
  EXPECT_EQ(started, 0);
  EXPECT_EQ(ended, 1);
}

// The loads are queued in one order and run in another: by priority 4, 3, 2, 1, one every five
// seconds.
TEST_F(AdManagerTest, LoadQueueRunsOneLoadPerTurnHighestPriorityFirst) {
  Settings(R"({"usesAppOpenAds": true})");
  StartAds();  // queues interstitial (2), rewarded (3), app-open (4), then the banner (1)
  std::vector<std::pair<double, std::string>> seen;
  // Polled once per step. It notes the time at which each ad type is first seen as ready and skips
  // those already noted, so seen ends up in the order of loading.
  auto watch = [&] {
    auto* m = Ads().adMediation();
    auto note = [&](bool loaded, const char* what) {
      for (auto& s : seen)
        if (s.second == what) return;
      if (loaded) seen.emplace_back(engine::Time::realtimeSinceStartup(), what);
    };
    note(m->IsAppOpenAdLoaded(), "appopen");
    note(m->IsRewardedAdLoaded(), "rewarded");
    note(m->IsInterstitialLoaded(), "interstitial");
    note(m->IsBannerShown(), "banner");
    return seen.size() == 4;
  };
  ASSERT_TRUE(host.StepUntil(watch, 30));
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].second, "appopen");
  EXPECT_EQ(seen[1].second, "rewarded");
  EXPECT_EQ(seen[2].second, "interstitial");
  EXPECT_EQ(seen[3].second, "banner");
  // The first load waits a full turn as well, so the four are expected near 5, 10, 15 and 20
  // seconds. The tolerance covers the frame in which the poll notices them.
  EXPECT_NEAR(seen[0].first, 5, 0.05);
  for (int k = 1; k < 4; ++k) EXPECT_NEAR(seen[k].first - seen[k - 1].first, 5, 0.05);

  // The same type queued twice runs twice, a turn apart.
  bridge->Clear();
  Ads().LoadRewardedAd();
  Ads().LoadRewardedAd();
  std::vector<double> at;
  // Notes the time whenever the event count has grown past the times already held, which dates
  // each of the two load starts.
  host.StepUntil(
      [&] {
        if (static_cast<int>(at.size()) < bridge->Count("ad_reward_starttoload"))
          at.push_back(engine::Time::realtimeSinceStartup());
        return at.size() == 2;
      },
      15);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[1] - at[0], 5, 0.05);
}

// Follows two interstitials from request to close. The first checks the single answer and the
// revenue; the second checks the interval events, which need an earlier close to measure from.
TEST_F(AdManagerTest, DummyInterstitialAnswersOnceAndBooksItsRevenue) {
  Settings(R"({"showsBannerOnOpen": false})");
  StartAndLoad();
  ASSERT_TRUE(Ads().IsInterstitialLoaded());
  Answers a;
  int starts = 0;
  Ads().ShowInterstitialWithKey("GameOver", a.success(), a.failure(), [&] { ++starts; });
  // The start callback runs within the show call, before any frame is stepped.
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(Screen().IsShown());
  EXPECT_EQ(Screen().labelText(), "Dummy Interstitial Ad");
  host.Step(2);
  EXPECT_EQ(Ads().GetTotalImpressionsOfInterstitials(), 1);
  EXPECT_DOUBLE_EQ(Ads().GetTotalAdRevenue(AdType::Interstitial), 0.03);
  EXPECT_EQ(a.total(), 0);  // answers on close
  CloseScreen();
  EXPECT_FALSE(Screen().IsShown());
  EXPECT_EQ(a.successes, 1);
  EXPECT_EQ(a.total(), 1);
  EXPECT_EQ(bridge->Count("ad_interstitial_end"), 1);
  EXPECT_EQ(bridge->Count("interval_from_last_interstitial"), 0);  // the first of the run
  EXPECT_EQ(bridge->Count("ad_interstitial_count"), 1);

  // The next one: the interval events report the seconds since that close.
  host.StepUntil([&] { return Ads().IsInterstitialLoaded(); }, 20);
  // The wait for loading comes before these 12 seconds, which is why the gap below is more than
  // 12.
  host.StepSeconds(12);  // the default condition wants 10 s
  Ads().ShowInterstitialWithKey("GameOver", a.success(), a.failure());
  // This interval is sent when the second ad is shown, so it runs from the first close to this
  // show.
  auto since = bridge->Named("interval_from_last_interstitial");
  ASSERT_EQ(since.size(), 1u);
  const double gap = std::get<double>(since[0].values[0]);
  EXPECT_GT(gap, 12);
  host.StepSeconds(3);
  CloseScreen();
  auto between = bridge->Named("interval_between_end_of_interstitial");
  ASSERT_EQ(between.size(), 1u);
  // This one runs from close to close: the gap before the show plus the 3 seconds the ad stayed
  // open.
  EXPECT_NEAR(std::get<double>(between[0].values[0]), gap + 3, 0.1);  // closed a frame after the 3 s
  EXPECT_EQ(a.successes, 2);
}

TEST_F(AdManagerTest, DummyRewardedGrantsBeforeClosingAndMovesTheRewardTimeOnlyWithACaller) {
  Settings(R"({"showsBannerOnOpen": false})");
  StartAndLoad();
  std::vector<std::string> order;
  // Logs the impression into the same list as the success, so their order can be compared.
  Ads().OnAdImpressed.Add([&](AdType t, int) { order.push_back("impression"); });
  std::optional<AdReward> got;
  Answers a;
  Ads().ShowRewardBasedVideoWithKey(
      "SkipLevel",
      [&](const AdReward& r) {
        got = r;
        order.push_back("success");
      },
      a.failure());
  EXPECT_EQ(Screen().labelText(), "Dummy Rewarded Ad");
  EXPECT_EQ(bridge->Count("ad_reward_start"), 1);
  host.Step(2);
  CloseScreen();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Label, "Dummy");
  EXPECT_EQ(got->Amount, 1);
  EXPECT_TRUE(a.failures.empty());
  EXPECT_EQ(order, (std::vector<std::string>{"impression", "success"}));
  auto end = bridge->Named("ad_reward_end");
  ASSERT_EQ(end.size(), 1u);
  // The second value of the end event is true for a video that paid its reward.
  EXPECT_EQ(std::get<bool>(end[0].values[1]), true);
  // The payout has just set the reward time, so under a second has passed.
  EXPECT_LT(Ads().GetTimeSpanFromLastRewardSuccess(), 1);

  // Watched to the end without a success callback: the time stays.
  host.StepUntil([&] { return Ads().IsRewardBasedVideoLoaded(); }, 20);
  host.StepSeconds(5);
  // At least 5 seconds by now. If the next video moved the reward time, the span would fall back
  // below this value.
  const double before = Ads().GetTimeSpanFromLastRewardSuccess();
  Ads().ShowRewardBasedVideoWithKey("SkipLevel");
  CloseScreen();
  EXPECT_GT(Ads().GetTimeSpanFromLastRewardSuccess(), before);
}

TEST_F(AdManagerTest, ResumeShiftsTheIntervalTimesByTheTimeAway) {
  Settings(R"({"showsBannerOnOpen": false})");
  StartAndLoad();
  Ads().ShowInterstitialWithKey("GameOver");
  CloseScreen();
  host.StepSeconds(4);
  // Taken just before the suspend, as the value the span must still have after the return.
  const double sinceClose = Ads().GetTimeSpanFromLastInterstitial();
  host.engine().application().Suspend();
  host.clock().Advance(100);
  // The stored time is moved forward by the 100 seconds away. Without that shift the span would
  // read sinceClose + 100, and an interval condition could open merely because the player was
  // gone.
  host.engine().application().Resume(100);
  EXPECT_NEAR(Ads().GetTimeSpanFromLastInterstitial(), sinceClose, 1e-6);
  // The reward time was never set: "never" stays never.
  EXPECT_GT(Ads().GetTimeSpanFromLastRewardSuccess(), 1e9);
}

TEST_F(AdManagerTest, ImpressionMilestonesFireAtTheirCountsOnly) {
  // A stored record one impression short of both milestones.
  Tidekit::Records::SaveRecord("AdData", {{"TotalImpressionsOfInterstitials", 9},
                                          {"TotalImpressionsOfRewardedVideos", 0},
                                          {"TotalImpressionsOfAppOpenAds", 0}});
  // Without the default conditions the second interstitial needs no minimum gap, only a loaded ad.
  Settings(R"({"showsBannerOnOpen": false, "setsDefaultConditions": false})");
  StartAndLoad();
  Ads().ShowInterstitialWithKey("GameOver");
  host.Step(2);
  // The count is padded to three digits in the event name.
  EXPECT_EQ(bridge->Count("interstitial_impression_010"), 1);
  EXPECT_EQ(bridge->Count("ad_impression_5_times"), 0);  // 10 full-screen impressions, not 5
  CloseScreen();
  host.StepUntil([&] { return Ads().IsInterstitialLoaded(); }, 20);
  Ads().ShowInterstitialWithKey("GameOver");
  host.Step(2);
  EXPECT_EQ(Ads().GetTotalImpressionsOfInterstitials(), 11);
  for (const auto& name : bridge->Names()) EXPECT_NE(name, "interstitial_impression_011");
  // The stored record has followed both impressions: 9 + 2 = 11.
  EXPECT_EQ(Tidekit::Records::LoadRecord("AdData")->at("TotalImpressionsOfInterstitials"), 11);
}

TEST_F(AdManagerTest, FifthFullScreenImpressionOfAnyMix) {
  // Two and two make four full-screen impressions, so the next one is the fifth. The record leaves
  // out the app-open count, which must then read as zero.
  Tidekit::Records::SaveRecord("AdData",
                               {{"TotalImpressionsOfInterstitials", 2}, {"TotalImpressionsOfRewardedVideos", 2}});
  Settings(R"({"showsBannerOnOpen": false})");
  StartAndLoad();
  Ads().ShowRewardBasedVideoWithKey("GetCoin");
  host.Step(2);
  EXPECT_EQ(bridge->Count("ad_impression_5_times"), 1);
  CloseScreen();
  host.StepUntil([&] { return Ads().IsRewardBasedVideoLoaded(); }, 20);
  Ads().ShowRewardBasedVideoWithKey("GetCoin");
  host.Step(2);
  // The sixth impression does not send the event again.
  EXPECT_EQ(bridge->Count("ad_impression_5_times"), 1);
}

TEST_F(AdManagerTest, BannerRequestsShareOneSlotAndEachIsAnsweredOnce) {
  // The start-up request already holds the banner slot, so the two below replace a waiting request
  // rather than fill an empty slot.
  StartAds();  // showsBannerOnOpen requests the banner without callbacks
  Answers first, second;
  Ads().ShowBanner(first.success(), first.failure());
  Ads().ShowBanner(AdPosition::TopCenter, second.success(), second.failure());
  // The position changes with the request, before the banner has been shown.
  EXPECT_EQ(Ads().BannerPosition(), AdPosition::TopCenter);
  // The later request takes the slot; the earlier is told it gave way.
  EXPECT_EQ(first.failures, std::vector<AdError>{AdError::FailedToPlay});
  host.StepUntil([&] { return second.total() > 0; }, 30);
  // One more frame, so that a second answer to either request would show up in the totals.
  host.Step();
  EXPECT_EQ(first.total(), 1);
  EXPECT_EQ(second.successes, 1);
  EXPECT_TRUE(Ads().IsBannerShown());
  // Only a lower bound, because the event count is not tied to one particular request.
  EXPECT_GE(bridge->Count("ad_banner_show"), 1);
}

TEST_F(AdManagerTest, ShippedSettingsReadWhole) {
  // Reads the settings that go out with the game instead of the inline JSON used by the other
  // tests, so a broken or renamed entry in them fails here.
  auto shipped = AdManager::LoadFromResources();
  ASSERT_TRUE(shipped);
  EXPECT_EQ(shipped->mediationType, AdMediationType::ApplovinMax);
  // Only the length is compared, which catches a key that was cut short or gained characters.
  EXPECT_EQ(shipped->AppLovinSdkKey.size(), 86u);
  EXPECT_EQ(shipped->maxAdIdsForAndroid->InterstitialId, "velmora-android-interstitial");
  EXPECT_EQ(shipped->modeInDevelopmentBuild, AdMode::LocalDummy);
}

TEST_F(AdManagerTest, AdvertisingIdAnswersOnTheMainThreadAndLogsErrors) {
  // Answers from a second thread and joins it, so the answer has been given before the request
  // returns. That the id is still empty afterwards therefore shows the hand-over to the main
  // thread, not a slow reply.
  struct Status final : Tidekit::Platform::ITrackingStatus {
    std::string GetTrackingAuthorizationStatus() const override { return "Undefined"; }
    void RequestAdvertisingIdentifier(OnAdvertisingId done) override {
      std::thread([done] { done("ad-id", false, "limited"); }).join();
    }
  };
  Tidekit::Platform::AdSdkRegistry::SetTrackingStatus(std::make_shared<Status>());
  engine::ScopedLogCapture log;
  std::string got;
  Ads().GetAdversitingID([&](const std::string& id) { got = id; });
  EXPECT_EQ(got, "");  // queued for the main thread
  host.Step();
  EXPECT_EQ(got, "ad-id");
  // The error text is logged even though an id came with it and was delivered.
  EXPECT_TRUE(log.sink().Contains("ERROR: limited"));
}

// Each row sets build, settings, editor flag and platform, then checks which mediation was created
// and, where given, which interstitial id it took.
TEST_F(AdManagerTest, MediationChoiceByBuildModeTypeAndPlatform) {
  struct Case {
    engine::BuildFlavour flavour;
    const char* settings;
    bool editor;
    engine::RuntimePlatform platform;
    AdMediationType expected;
    // The value "unexpected" also asks for the log line about invalid ids. It belongs to rows
    // whose player build ends up with the dummy mediation without the development mode asking for
    // it.
    const char* interstitialId;  // empty: do not check
  };
  constexpr auto kDev = engine::BuildFlavour::Development;
  constexpr auto kRelease = engine::BuildFlavour::Release;
  // The padded id " max-i " is expected back as "max-i", so ids are trimmed when read. The
  // test-ads row gives no id and must get the mediation's own test id.
  const Case cases[] = {
      {kDev, R"({})", false, engine::RuntimePlatform::Android, AdMediationType::Dummy, ""},
      {kDev, R"({"modeInDevelopmentBuild": "SameAsRelease"})", true, engine::RuntimePlatform::Android,
       AdMediationType::Dummy, ""},
      {kDev, R"({"modeInDevelopmentBuild": "SameAsRelease", "maxAdIdsForAndroid": {"InterstitialId": " max-i "}})",
       false, engine::RuntimePlatform::Android, AdMediationType::ApplovinMax, "max-i"},
      {kDev, R"({"modeInDevelopmentBuild": "MediationTestAds"})", false, engine::RuntimePlatform::Android,
       AdMediationType::ApplovinMax, "max-test-interstitial-android"},
      {kDev, R"({"modeInDevelopmentBuild": "SameAsRelease", "mediationType": "MopubWaterfall"})", false,
       engine::RuntimePlatform::Android, AdMediationType::MopubWaterfall, ""},
      {kDev, R"({"modeInDevelopmentBuild": "SameAsRelease"})", false, engine::RuntimePlatform::LinuxPlayer,
       AdMediationType::Dummy, "unexpected"},
      // A release build ignores the development mode: the release ids of the
      // chosen network, and no dummy ads outside the editor.
      {kRelease, R"({"modeInDevelopmentBuild": "LocalDummy", "maxAdIdsForAndroid": {"InterstitialId": "max-i"}})",
       false, engine::RuntimePlatform::Android, AdMediationType::ApplovinMax, "max-i"},
      {kRelease, R"({"modeInDevelopmentBuild": "MediationTestAds", "maxAdIdsForAndroid": {"InterstitialId": "max-i"}})",
       false, engine::RuntimePlatform::Android, AdMediationType::ApplovinMax, "max-i"},
      {kRelease, R"({"mediationType": "Dummy"})", false, engine::RuntimePlatform::Android, AdMediationType::Dummy,
       "unexpected"},
      {kRelease, R"({})", true, engine::RuntimePlatform::Android, AdMediationType::Dummy, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    Tidekit::ProcessStatics::ResetAll();
    Tidekit::MainThreadActionContainer::EnsureStarted();
    Tidekit::AnalyticsBridge::Install(bridge);
    // The reset also drops the fixture's consent once a consent manager ran.
    Tidekit::Ads::AdManager::SetConsentQuery([this] { return consent; });
    // Build, editor flag and platform have to be in place before the mediation is created below,
    // because the choice is made from them at that point.
    auto& app = host.engine().application();
    app.buildFlavour = c.flavour;
    app.isEditor = c.editor;
    app.platform = c.platform;
    Settings(c.settings);
    engine::ScopedLogCapture log;
    bool answered = false;
    Ads().InitAdMediation([&](bool) { answered = true; });
    host.Step();
    EXPECT_TRUE(answered);  // every start reports, also of records that drive no SDK
    EXPECT_TRUE(Ads().IsInitedAdMediation());
    EXPECT_EQ(Ads().adMediation()->Type, c.expected);
    if (*c.interstitialId) {
      EXPECT_EQ(Ads().adMediation()->InterstitialId, c.interstitialId);
    }
    if (std::string(c.interstitialId) == "unexpected") {
      EXPECT_TRUE(log.sink().Contains("AdManager: You must set valid ids."));
    }
    // The application belongs to the host and lives on after the case, so it is set back to a
    // development Android player.
    app.buildFlavour = kDev;
    app.isEditor = false;
    app.platform = engine::RuntimePlatform::Android;
  }
}

// Runs the same show twice, with the debug log off and on, both times in the editor. The two
// start-up lines must appear either way; the handler lines must follow the setting.
TEST_F(AdManagerTest, HandlerLinesArePrintedOnlyWithTheDebugLogInTheEditor) {
  for (bool debugLog : {false, true}) {
    Tidekit::ProcessStatics::ResetAll();
    Tidekit::MainThreadActionContainer::EnsureStarted();
    Tidekit::AnalyticsBridge::Install(bridge);
    // The reset also drops the fixture's consent once a consent manager ran.
    Tidekit::Ads::AdManager::SetConsentQuery([this] { return consent; });
    host.engine().application().isEditor = true;
    Settings(debugLog ? R"({"showsBannerOnOpen": false, "showsDebugLog": true})" : R"({"showsBannerOnOpen": false})");
    // Capturing begins before the start, or the start-up lines checked below would be missed.
    engine::ScopedLogCapture log;
    StartAndLoad();
    EXPECT_TRUE(log.sink().Contains("AdManager.InitAdMediation: Dummy"));  // always printed
    EXPECT_TRUE(log.sink().Contains("AdManager.InitAdUnits: Dummy"));
    Ads().ShowInterstitialWithKey("GameOver");
    host.Step(2);
    // Comparing with the flag checks both directions at once: present when it is on, absent when
    // it is off.
    EXPECT_EQ(log.sink().Contains("EventShowInterstitial: GameOver"), debugLog);
    EXPECT_EQ(log.sink().Contains("OnInterstitialShown: "), debugLog);
    EXPECT_EQ(log.sink().Contains("OnInterstitialRevenuePaid: : 0.03 USD"), debugLog);
  }
  host.engine().application().isEditor = false;
}
