/*
 * Answers ad calls without a network. A load emits its loaded event before the call returns; a
 * full-screen show puts up the dummy screen, emits the shown event and reports a fixed revenue one
 * frame later. Closing is a separate, delayed call that takes the screen down and then emits the
 * hidden event. Deferred steps capture a weak copy of alive_ and test it before they touch any
 * member.
 */
#include "sdk/ads/DummyAdMediation.h"

#include "sdk/ads/AdManagerRunner.h"
#include "sdk/ads/DummyAds.h"
#include "sdk/core/ComponentExtensions.h"

namespace Tidekit::Ads {
namespace {

// The amount is in US dollars for a single ad, so 0.03 means three cents.
AdRevenue DummyRevenue(double revenue, AdType type, const std::string& unitId) {
  AdRevenue r(revenue, "USD", "Dummy", type, unitId, "", "");
  r.SetAdFormat(ToString(type));
  return r;
}

}  // namespace

DummyAdMediation::DummyAdMediation(engine::Ref<DummyAds> dummy, AdPlatform platform)
    : AdMediation(AdMediationType::Dummy, platform), dummy_(dummy) {
  // The reference may be empty. Every use tests get() first, so the events still go out when there
  // is no screen.
  if (auto* d = dummy_.get()) d->Hide();
}

void DummyAdMediation::LoadBanner(AdPosition) {
  // Set before the event goes out: done afterwards, it would overwrite a state change made by a
  // handler that runs inside the emit.
  bannerState_ = AdState::Loading;
  EmitBannerLoadedEvent(BannerId);
  // A banner has no show step in this class, so its revenue hangs on the load: each load pays
  // 0.001 once.
  ComponentExtensions::DoOnNextFrame(AdManagerRunner::Ensure(), [this, alive = std::weak_ptr<char>(alive_)] {
    if (alive.expired()) return;
    EmitBannerRevenuePaid(BannerId, DummyRevenue(0.001, AdType::Banner, BannerId));
  });
}

void DummyAdMediation::LoadInterstitial() {
  interstitialState_ = AdState::Loading;
  EmitInterstitialLoadedEvent(InterstitialId);
}

void DummyAdMediation::ShowInterstitial() {
  if (auto* d = dummy_.get()) d->Show(DummyAds::AdType::Interstitial);
  EmitInterstitialShownEvent(InterstitialId);
  ComponentExtensions::DoOnNextFrame(AdManagerRunner::Ensure(), [this, alive = std::weak_ptr<char>(alive_)] {
    if (alive.expired()) return;
    EmitInterstitialRevenuePaid(InterstitialId, DummyRevenue(0.03, AdType::Interstitial, InterstitialId));
  });
}

void DummyAdMediation::HideInterstitial(float delay) {
  ComponentExtensions::DoAfterSecondsRealtime(AdManagerRunner::Ensure(), delay,
                                              [this, alive = std::weak_ptr<char>(alive_)] {
                                                if (alive.expired()) return;
                                                // Hides by type, so an ad of another type that took
                                                // the screen during the delay stays up. The hidden
                                                // event goes out in either case.
                                                if (auto* d = dummy_.get()) d->Hide(DummyAds::AdType::Interstitial);
                                                EmitInterstitialHiddenEvent(InterstitialId);
                                              });
}

void DummyAdMediation::LoadRewardedAd() { EmitRewardedAdLoadedEvent(RewardedVideoId); }

void DummyAdMediation::ShowRewardedAd() {
  if (auto* d = dummy_.get()) d->Show(DummyAds::AdType::Rewarded);
  EmitRewardedAdShownEvent(RewardedVideoId);
  ComponentExtensions::DoOnNextFrame(AdManagerRunner::Ensure(), [this, alive = std::weak_ptr<char>(alive_)] {
    if (alive.expired()) return;
    EmitRewardedAdRevenuePaid(RewardedVideoId, DummyRevenue(0.04, AdType::Rewarded, RewardedVideoId));
  });
}

void DummyAdMediation::HideRewardedAd(const AdReward& reward) {
  // The reward is captured by value because the caller's reference may no longer be valid five
  // frames later.
  ComponentExtensions::DoAfterFrames(AdManagerRunner::Ensure(), 5, [this, reward, alive = std::weak_ptr<char>(alive_)] {
    if (alive.expired()) return;
    if (auto* d = dummy_.get()) d->Hide(DummyAds::AdType::Rewarded);
    // The reward goes out before the hidden event, so a listener that resumes the game on hidden
    // already has it.
    EmitRewardedAdReceivedRewardEvent(RewardedVideoId, reward);
    EmitRewardedAdHiddenEvent(RewardedVideoId);
  });
}

void DummyAdMediation::LoadAppOpenAd() { EmitAppOpenAdLoadedEvent(AppOpenUnitId); }

void DummyAdMediation::ShowAppOpenAd() {
  if (auto* d = dummy_.get()) d->Show(DummyAds::AdType::AppOpen);
  EmitAppOpenAdShownEvent(AppOpenUnitId);
  ComponentExtensions::DoOnNextFrame(AdManagerRunner::Ensure(), [this, alive = std::weak_ptr<char>(alive_)] {
    if (alive.expired()) return;
    EmitAppOpenAdRevenuePaid(AppOpenUnitId, DummyRevenue(0.02, AdType::AppOpen, AppOpenUnitId));
  });
}

void DummyAdMediation::HideAppOpenAd(float delay) {
  ComponentExtensions::DoAfterSecondsRealtime(AdManagerRunner::Ensure(), delay,
                                              [this, alive = std::weak_ptr<char>(alive_)] {
                                                if (alive.expired()) return;
                                                // The screen goes down before the event; in the
                                                // other order, an app-open ad shown by a listener of
                                                // that event would be hidden at once.
                                                if (auto* d = dummy_.get()) d->Hide(DummyAds::AdType::AppOpen);
                                                EmitAppOpenAdHiddenEvent(AppOpenUnitId);
                                              });
}

}  // namespace Tidekit::Ads
