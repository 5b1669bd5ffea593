/*
 * Decides whether a show request may go on to the SDK and, if not, which single error the caller
 * hears. EnsureCanShow walks the format's list from ShowChecksOf and asks Refusal about each
 * entry, stopping at the first error, so the order within an array settles which error wins when
 * several checks fail. Refusal reads the manager's switches and, for the load check, the live
 * mediation.
 */
#include "sdk/ads/AdShowChecks.h"

#include <array>

#include "engine/app/Application.h"
#include "sdk/ads/AdManager.h"

namespace Tidekit::Ads {
namespace {

using enum ShowCheck;

constexpr std::array<ShowCheck, 4> kBannerShowChecks{Available, Consent, AdUnitsInited, Condition};
constexpr std::array<ShowCheck, 5> kInterstitialShowChecks{Available, Consent, AdUnitsInited, Condition, Loaded};
// With neither consent nor initialised units, a rewarded request hears NotInitedYet where an
// interstitial hears NotDecidedConsent.
constexpr std::array<ShowCheck, 5> kRewardedShowChecks{Available, AdUnitsInited, Consent, Condition, Loaded};
constexpr std::array<ShowCheck, 5> kAppOpenShowChecks{Available, Consent, AdUnitsInited, Condition, Loaded};

}  // namespace

// The spans point into constexpr arrays with static storage, so callers may keep them.
std::span<const ShowCheck> ShowChecksOf(AdType type) {
  switch (type) {
    case AdType::Banner: return kBannerShowChecks;
    case AdType::Interstitial: return kInterstitialShowChecks;
    case AdType::Rewarded: return kRewardedShowChecks;
    case AdType::AppOpen: return kAppOpenShowChecks;
  }
  return kInterstitialShowChecks;
}

AdError AdManager::EnsureCanShow(AdType type, const std::string& key) const {
  for (ShowCheck check : ShowChecksOf(type))
    if (const AdError error = Refusal(check, type, key); error != AdError::None) return error;
  return AdError::None;
}

AdError AdManager::Refusal(ShowCheck check, AdType type, const std::string& key) const {
  switch (check) {
    case ShowCheck::Available: return isAvailable && Uses(type) ? AdError::None : AdError::NotAvailable;
    case ShowCheck::Consent: return IsConsentedToQuillon() ? AdError::None : AdError::NotDecidedConsent;
    case ShowCheck::AdUnitsInited: return isInitedAdUnits_ ? AdError::None : AdError::NotInitedYet;
    case ShowCheck::Condition:
      // App-open ads also wait for their runtime switch; the condition is
      // not evaluated (no random draw) while it is off.
      return (type != AdType::AppOpen || showsAppOpenAds_) && ShouldShowAd(key) ? AdError::None
                                                                                : AdError::SkippedByConditionToShow;
    case ShowCheck::Loaded:
      // The ad is asked for first, so one already loaded may show offline; the network only picks
      // the error when none is loaded.
      if (IsAdLoaded(type)) return AdError::None;
      return NetworkReachable() ? AdError::NotLoadedYet : AdError::NotInternetReachable;
  }
  return AdError::None;
}

bool AdManager::Uses(AdType type) const {
  switch (type) {
    case AdType::Banner: return usesBanner;
    case AdType::Interstitial: return usesInterstitial;
    case AdType::Rewarded: return usesRewardBasedVideo;
    case AdType::AppOpen: return usesAppOpenAds;
  }
  return false;
}

bool AdManager::IsAdLoaded(AdType type) const {
  // Without a chosen mediation nothing counts as loaded.
  if (!adMediation_) return false;
  switch (type) {
    // The banner's list has no Loaded entry, so EnsureCanShow does not come here for a banner.
    case AdType::Banner: return IsBannerShown();
    case AdType::Interstitial: return adMediation_->IsInterstitialLoaded();
    case AdType::Rewarded: return adMediation_->IsRewardedAdLoaded();
    case AdType::AppOpen: return adMediation_->IsAppOpenAdLoaded();
  }
  return false;
}

bool AdManager::NetworkReachable() const {
  return engine::Application::Current().internetReachability != engine::NetworkReachability::NotReachable;
}

}  // namespace Tidekit::Ads
