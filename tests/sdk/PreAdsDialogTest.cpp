/*
 * Tests the dialog that announces an interstitial, its animation curves and the backdrop behind
 * banners. The fixture starts the ads with the dialog template set and waits until the dummy
 * mediation has an interstitial. Tests then request an ad through the dialog, step the host's time
 * past the delay and close the dialog or the dummy ad by hand. The curve and banner-height tests
 * call static functions and need no host.
 */
#include <gtest/gtest.h>

#include "engine/resources/Prefabs.h"
#include "engine/ui/Image.h"
#include "engine/scene/GameObject.h"
#include "sdk/AdTestSupport.h"
#include "sdk/ads/DummyAdMediation.h"
#include "sdk/ads/DummyAds.h"
#include "sdk/ads/ui/BannerBackground.h"
#include "sdk/ads/ui/PreAdsDialog.h"
#include "sdk/ads/ui/PreAdsDialogAnimation.h"

using namespace Tidekit::Ads;
using Tidekit::Ads::UI::PreAdsDialog;
using Tidekit::Ads::UI::PreAdsDialogAnimation;

namespace {

class PreAds : public adtest::AdFixture {
 protected:
  void SetUp() override {
    Settings(
        R"({"showsBannerOnOpen": false, "setsDefaultConditions": false, "preAdsDialogTemplate": "TidekitPreAdsDialog"})");
    StartAds();
    // A request can only succeed once an ad is loaded, so the setup steps the host until one is. A
    // fatal failure in SetUp keeps the test body from running on a null dialog.
    ASSERT_TRUE(host.StepUntil([&] { return Ads().IsInterstitialLoaded(); }, 30));
    dialog = Ads().preAdsDialog();
    ASSERT_NE(dialog, nullptr);
  }
  // The cast is unchecked: it holds only while these settings select the dummy mediation.
  DummyAds& Screen() { return *static_cast<DummyAdMediation*>(Ads().adMediation())->dummy(); }
  PreAdsDialog* dialog = nullptr;
};

}  // namespace

TEST_F(PreAds, CountsDownThenShowsAndOffersTheCloseButtonLater) {
  int successes = 0;
  std::vector<AdError> failures;
  Ads().ShowInterstitialWithDialog(
      "GameOver", [&] { ++successes; }, [&](AdError e) { failures.push_back(e); });
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_TRUE(dialog->gameObject().activeSelf());
  EXPECT_FALSE(Screen().IsShown());
  // Just short of the 1 s delay. The next step brings the total to 1.05 s, past it.
  host.StepSeconds(0.95);
  EXPECT_FALSE(Screen().IsShown());
  host.StepSeconds(0.1);
  EXPECT_TRUE(Screen().IsShown());  // asked after the 1 s delay
  EXPECT_FALSE(dialog->closeButton->activeSelf());
  // The ad started about 1 s in, so the button is due at about 2.5 s. This step ends at 2.35 s and
  // the next one at 2.65 s.
  host.StepSeconds(1.3);
  EXPECT_FALSE(dialog->closeButton->activeSelf());
  host.StepSeconds(0.3);
  EXPECT_TRUE(dialog->closeButton->activeSelf());  // 1.5 × delay after the ad started

  // The user leaves through the close button; the ad closing later does not
  // answer a second time.
  dialog->OnClickCloseButton();
  EXPECT_EQ(failures, std::vector<AdError>{AdError::FailedToPlay});
  EXPECT_FALSE(dialog->IsShown());
  Screen().OnClickClose();
  host.Step(3);
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(failures.size(), 1u);
}

TEST_F(PreAds, RefusalsAnswerAtOnceAndASecondRequestWaitsItsTurn) {
  std::vector<AdError> failures;
  Ads().ShowInterstitialWithDialog("GameOver", {}, [&](AdError e) { failures.push_back(e); });
  Ads().ShowInterstitialWithDialog("GameOver", {}, [&](AdError e) { failures.push_back(e); });
  EXPECT_EQ(failures, std::vector<AdError>{AdError::FailedToPlay});  // the dialog is busy

  // The refusal did not disturb the first request: its delay runs out here and its ad starts.
  // Closing that ad frees the dialog for the next request.
  host.StepSeconds(1.1);
  Screen().OnClickClose();
  host.Step(3);
  EXPECT_FALSE(dialog->IsShown());
  // Without consent the request is refused before the dialog opens, so the player sees no
  // countdown for an ad that cannot come.
  consent = false;
  Ads().ShowInterstitialWithDialog("GameOver", {}, [&](AdError e) { failures.push_back(e); });
  EXPECT_EQ(failures.back(), AdError::NotDecidedConsent);
  EXPECT_FALSE(dialog->IsShown());
}

TEST_F(PreAds, NoDelayMeansADirectRequest) {
  dialog->delay = 0;
  Ads().ShowInterstitialWithDialog("GameOver");
  // No time is stepped in between, so the ad must start within the request call.
  EXPECT_TRUE(Screen().IsShown());
  EXPECT_FALSE(dialog->IsShown());
}

TEST(PreAdsDialogAnimation, EasingsAndGauge) {
  using E = PreAdsDialogAnimation::Easing;
  // In is t², so 0.5 gives 0.25, and Out mirrors it as 1 - 0.5² = 0.75. InOut joins the two
  // halves: 2 × 0.25² = 0.125 and 1 - 2 × 0.25² = 0.875. Input above 1 is held at 1.
  EXPECT_FLOAT_EQ(PreAdsDialogAnimation::Ease(E::In, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(PreAdsDialogAnimation::Ease(E::Out, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(PreAdsDialogAnimation::Ease(E::InOut, 0.25f), 0.125f);
  EXPECT_FLOAT_EQ(PreAdsDialogAnimation::Ease(E::InOut, 0.75f), 0.875f);
  EXPECT_FLOAT_EQ(PreAdsDialogAnimation::Ease(E::In, 1.5f), 1);
  EXPECT_NEAR(PreAdsDialogAnimation::GaugeRatio(0.2499f, 1), 0.75f, 1e-3);  // the first quarter ends at 0.75
  // Halfway through the first quarter the gauge is at a quarter of that quarter's 0.75, which is
  // 0.1875: it starts slowly and then speeds up. The remaining three quarters of the time cover
  // only the last 0.25.
  EXPECT_FLOAT_EQ(PreAdsDialogAnimation::GaugeRatio(0.125f, 1), 0.1875f);
  EXPECT_FLOAT_EQ(PreAdsDialogAnimation::GaugeRatio(0.5f, 1), 0.8125f);
  EXPECT_FLOAT_EQ(PreAdsDialogAnimation::GaugeRatio(1, 1), 1);
}

TEST(BannerBackground, BannerHeightByScreen) {
  using UI::BannerBackground;
  struct Case {
    bool android, mopub, iPad, portrait;
    float heightPx, dpi, expectedPx;
  };
  // The last three rows use 160 dpi, where one pixel is one unit. They expect 32 for a landscape
  // phone, 90 for an iPad, and 50 for MoPub even at 3000 units, where the height rule above would
  // give 90.
  const Case cases[] = {
      {true, false, false, true, 1280, 320, 100},  // 2 px per unit: 1280 px <= 720 units -> 50 units
      {true, false, false, true, 800, 320, 64},    // <= 400 units -> 32
      {true, false, false, true, 1441, 320, 180},  // above 720 units -> 90
      {false, false, false, false, 1000, 160, 32}, {false, false, true, true, 2000, 160, 90},
      {true, true, false, true, 3000, 160, 50},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(BannerBackground::BannerHeightPixels(c.android, c.mopub, c.iPad, c.portrait, c.heightPx, c.dpi),
                    c.expectedPx);
}

TEST_F(PreAds, BannerBackdropPaintsWhiteForAClearColour) {
  UI::BannerBackground::RegisterPrefab();
  auto* go = engine::Prefab::Instantiate(UI::BannerBackground::PrefabName);
  auto* bg = go->GetComponent<UI::BannerBackground>();
  // An alpha of 0 means that no colour was chosen, so both covers turn white instead of invisible.
  // With alpha 1 the same colour is used as it is.
  bg->Show({0.2f, 0.3f, 0.4f, 0});
  EXPECT_FLOAT_EQ(bg->innerCover->color.r, 1);
  EXPECT_FLOAT_EQ(bg->outerCover->color.g, 1);
  bg->Show({0.2f, 0.3f, 0.4f, 1});
  EXPECT_FLOAT_EQ(bg->innerCover->color.r, 0.2f);
  bg->Hide();
  EXPECT_FALSE(go->activeSelf());
}
