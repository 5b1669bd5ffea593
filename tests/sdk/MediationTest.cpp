/*
 * Checks the mediation base class by making the ad reports itself, with no SDK behind them.
 * Scripted makes the base's emit methods and OnInited public, so a test can load, report and read
 * the resulting state in turn. The last test covers the plain records: trimming their ids,
 * printing them and cloning them by type.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/ads/AdMediationRecords.h"

using namespace Tidekit::Ads;
using State = AdMediation::AdState;

namespace {

// A mediation whose reports the test makes, recording what the base does.
class Scripted : public AdMediation {
 public:
  Scripted() : AdMediation(AdMediationType::ApplovinMax, AdPlatform::Android) {}
  // Shared by the DestroyBanner override and by listeners that a test adds, so a single list shows
  // which of them ran first.
  std::vector<std::string> trace;
  void DestroyBanner() override { trace.push_back("destroy"); }
  using AdMediation::EmitBannerFailedEvent;
  using AdMediation::EmitBannerLoadedEvent;
  using AdMediation::EmitInterstitialHiddenEvent;
  using AdMediation::EmitInterstitialLoadedEvent;
  using AdMediation::EmitInterstitialShownEvent;
  using AdMediation::OnInited;
};

}  // namespace

TEST(AdMediation, StatesFollowTheReports) {
  Scripted m;
  m.LoadBanner(AdPosition::BottomCenter);
  EXPECT_EQ(m.bannerState(), State::Loading);
  m.EmitBannerLoadedEvent("b");
  EXPECT_TRUE(m.IsBannerLoaded());
  EXPECT_TRUE(m.IsBannerShown());

  m.LoadInterstitial();
  m.EmitInterstitialLoadedEvent("i");
  EXPECT_TRUE(m.IsInterstitialLoaded());
  m.EmitInterstitialShownEvent("i");
  EXPECT_TRUE(m.IsInterstitialShown());
  // Hiding uses up the ad: the state goes to Idle and not back to loaded, so a new load is needed.
  m.EmitInterstitialHiddenEvent("i");
  EXPECT_FALSE(m.IsInterstitialLoaded());
  EXPECT_EQ(m.interstitialState(), State::Idle);

  bool inited = false;
  m.OnInitedSdk.Add([&](bool ok) { inited = ok; });
  m.OnInited(true);
  EXPECT_TRUE(inited);
  // Initialization resets the banner, which was shown until now, to Idle.
  EXPECT_EQ(m.bannerState(), State::Idle);
}

TEST(AdMediation, BannerFailureDestroysBeforeTheManagerHears) {
  Scripted m;
  m.OnBannerFailed.Add([&](const std::string& id, const std::string& e) { m.trace.push_back("event " + e); });
  m.EmitBannerLoadedEvent("b");
  m.EmitBannerFailedEvent("b", "FailedToLoad:x");
  EXPECT_EQ(m.trace, (std::vector<std::string>{"destroy", "event FailedToLoad:x"}));
  EXPECT_EQ(m.bannerState(), State::Idle);
}

TEST(AdMediation, RecordsTrimAndClone) {
  MopubAdMediation mopub(AdPlatform::Android);
  mopub.BannerId = "  b1 \t";
  mopub.Trim();
  EXPECT_EQ(mopub.ToString(), "SDK [B:b1, I:, R:]");
  // Called through a reference to the base, as code that only knows AdMediation would do.
  auto copy = static_cast<const AdMediation&>(mopub).Clone();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Type, AdMediationType::MopubWaterfall);
  EXPECT_EQ(copy->BannerId, "b1");

  engine::ScopedLogCapture log;
  for (AdMediationType t :
       {AdMediationType::AdmobOpenbidding, AdMediationType::IronsourceLevelplay, AdMediationType::Dummy}) {
    AdMediation record(t, AdPlatform::Android);
    // These types have no record to copy into, so Clone gives null and logs one line for each
    // call, three in all. A caller must be ready for the null.
    EXPECT_EQ(record.Clone(), nullptr);
  }
  EXPECT_EQ(log.sink().CountContaining("Unsupported AdMediation Type"), 3);
  EXPECT_EQ(IronsourceAdMediation(AdPlatform::Android).InterstitialId, "NEEDLESS_TO_SET");
}
