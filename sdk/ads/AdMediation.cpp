/*
 * Holds what the mediations share: ad unit ids, a state for each ad format and the events that
 * listeners subscribe to. The Emit methods turn network reports into those events; where a report
 * changes a format's state, the state is written before the event is invoked, so a listener sees
 * the new value and can request again from its callback. A start ends in OnInited, which resets
 * the states and reports the result. The ids come from ReadAdUnitIds and can be carried to a new
 * record by Clone.
 */
#include "sdk/ads/AdMediation.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/core/JsonFields.h"
#include "sdk/ads/AdMediationRecords.h"
#include "sdk/ads/ApplovinAdMediation.h"

namespace Tidekit::Ads {
namespace {

std::string Trimmed(const std::string& s) {
  const char* ws = " \t\r\n\v\f";
  const auto b = s.find_first_not_of(ws);
  // A blank or empty string has no first character to keep, and substr would throw on npos. For
  // two spaces, "ab" and one more space, b is 2 and e is 3, so 2 characters are kept.
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

}  // namespace

AdMediation::AdMediation(AdMediationType type, AdPlatform platform) : Type(type), Platform(platform) {}

// The base has no SDK to wait for and reports success before returning, so listeners must be
// attached first. The consent status is set ahead of the report so that they find it in place.
void AdMediation::InitSdk() {
  cmpStatus_ = ConsentManagementPlatformStatus::NotRequired;
  OnInited(true);
}

// By value: an override keeps `done` until the consent platform answers.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void AdMediation::UpdateConsentManagementPlatformStatus(DoneWithStatus done) {
  if (done) done(true, ConsentManagementPlatformStatus::NotRequired);
}

void AdMediation::Trim() {
  BannerId = Trimmed(BannerId);
  InterstitialId = Trimmed(InterstitialId);
  RewardedVideoId = Trimmed(RewardedVideoId);
}

std::string AdMediation::ToString() const {
  return "SDK [B:" + BannerId + ", I:" + InterstitialId + ", R:" + RewardedVideoId + "]";
}

// Goes by the Type field, not by the object's class. The copy gets ids only: listeners and ad
// states stay behind. For the types without a copy the result is null, which callers must check.
std::unique_ptr<AdMediation> AdMediation::Clone() const {
  switch (Type) {
    case AdMediationType::ApplovinMax: {
      auto copy = std::make_unique<ApplovinAdMediation>(Platform);
      CopyIdsTo(*copy);
      return copy;
    }
    case AdMediationType::MopubWaterfall: {
      auto copy = std::make_unique<MopubAdMediation>(Platform);
      CopyIdsTo(*copy);
      return copy;
    }
    case AdMediationType::Dummy:
    case AdMediationType::IronsourceLevelplay:
    case AdMediationType::AdmobOpenbidding: break;
  }
  engine::Log::Error("Unsupported AdMediation Type");
  return nullptr;
}

// Copies only base fields. A subclass with fields of its own, such as IronsourceAppKey, needs them
// copied separately if Clone is to support it.
void AdMediation::CopyIdsTo(AdMediation& other) const {
  other.Type = Type;
  other.Platform = Platform;
  other.BannerId = BannerId;
  other.InterstitialId = InterstitialId;
  other.RewardedVideoId = RewardedVideoId;
}

void AdMediation::ReportNotDriven() {
  // The qualified Ads::ToString is needed because the member ToString, which takes no arguments,
  // hides the namespace's function here.
  engine::Log::Error("AdMediation: " + Ads::ToString(Type) + " is not driven in this build; ads stay off.");
  // Failure goes through the same event as success, so callers waiting for the start are answered.
  OnInited(false);
}

void AdMediation::OnInited(bool success) {
  // Reset on failure too, and before the event: a listener may begin loading from its callback,
  // and a later reset would wipe out the state that load had set.
  bannerState_ = interstitialState_ = rewardedState_ = appOpenState_ = AdState::Idle;
  OnInitedSdk.Invoke(success);
}

// Banner.
void AdMediation::EmitBannerLoadedEvent(const std::string& id) {
  // A banner has no separate shown report, so loaded already counts as shown. Clicks, expanding,
  // collapsing and revenue leave the state alone.
  bannerState_ = AdState::Shown;
  OnBannerLoaded.Invoke(id);
}
void AdMediation::EmitBannerClickedEvent(const std::string& id) { OnBannerClicked.Invoke(id); }
void AdMediation::EmitBannerExpandedEvent(const std::string& id) { OnBannerExpanded.Invoke(id); }
void AdMediation::EmitBannerCollapsedEvent(const std::string& id) { OnBannerCollapsed.Invoke(id); }
void AdMediation::EmitBannerRevenuePaid(const std::string& id, const AdRevenue& r) {
  OnBannerRevenuePaid.Invoke(id, r);
}
void AdMediation::EmitBannerFailedEvent(const std::string& id, const std::string& error) {
  // The adapter destroys only a banner it still holds (created counts as
  // shown), so the destroy comes before the banner is marked idle: the next
  // request then creates the unit's banner afresh instead of a second one.
  DestroyBanner();
  bannerState_ = AdState::Idle;
  // Comes last, so a listener that requests a new banner from here finds the old one destroyed and
  // the state idle.
  OnBannerFailed.Invoke(id, error);
}

// Interstitial.
void AdMediation::EmitInterstitialLoadedEvent(const std::string& id) {
  // An interstitial goes from Loaded to Shown and back to Idle when hidden; either kind of failure
  // also ends in Idle.
  interstitialState_ = AdState::Loaded;
  OnInterstitialLoaded.Invoke(id);
}
void AdMediation::EmitInterstitialShownEvent(const std::string& id) {
  interstitialState_ = AdState::Shown;
  OnInterstitialShown.Invoke(id);
}
void AdMediation::EmitInterstitialClickedEvent(const std::string& id) { OnInterstitialClicked.Invoke(id); }
void AdMediation::EmitInterstitialHiddenEvent(const std::string& id) {
  interstitialState_ = AdState::Idle;
  OnInterstitialHidden.Invoke(id);
}
void AdMediation::EmitInterstitialRevenuePaid(const std::string& id, const AdRevenue& r) {
  OnInterstitialRevenuePaid.Invoke(id, r);
}
void AdMediation::EmitInterstitialFailedEvent(const std::string& id, const std::string& error) {
  interstitialState_ = AdState::Idle;
  OnInterstitialFalied.Invoke(id, error);
}
// Ends in the same state as EmitInterstitialFailedEvent but raises an event of its own, so
// listeners can tell the two failures apart.
void AdMediation::EmitInterstitialFailedToPlayEvent(const std::string& id, const std::string& error) {
  interstitialState_ = AdState::Idle;
  OnInterstitialFailedToPlay.Invoke(id, error);
}

// Rewarded.
void AdMediation::EmitRewardedAdLoadedEvent(const std::string& id) {
  rewardedState_ = AdState::Loaded;
  OnRewardedAdLoaded.Invoke(id);
}
void AdMediation::EmitRewardedAdShownEvent(const std::string& id) {
  rewardedState_ = AdState::Shown;
  OnRewardedAdShown.Invoke(id);
}
void AdMediation::EmitRewardedAdClickedEvent(const std::string& id) { OnRewardedAdClicked.Invoke(id); }
void AdMediation::EmitRewardedAdHiddenEvent(const std::string& id) {
  rewardedState_ = AdState::Idle;
  OnRewardedAdHidden.Invoke(id);
}
// Leaves the state as it is, because the ad may still be on screen. Idle comes with the hidden
// report, so the state ends the same whichever of the two arrives first.
void AdMediation::EmitRewardedAdReceivedRewardEvent(const std::string& id, const AdReward& reward) {
  OnRewardedAdReceivedReward.Invoke(id, reward);
}
void AdMediation::EmitRewardedAdRevenuePaid(const std::string& id, const AdRevenue& r) {
  OnRewardedAdRevenuePaid.Invoke(id, r);
}
void AdMediation::EmitRewardedAdFailedEvent(const std::string& id, const std::string& error) {
  rewardedState_ = AdState::Idle;
  OnRewardedAdFailed.Invoke(id, error);
}
void AdMediation::EmitRewardedAdFailedToPlayEvent(const std::string& id, const std::string& error) {
  rewardedState_ = AdState::Idle;
  OnRewardedAdFailedToPlay.Invoke(id, error);
}

// App-open.
void AdMediation::EmitAppOpenAdLoadedEvent(const std::string& id) {
  // Follows the interstitial's steps on a state of its own, so an app-open report doesn't disturb
  // another format.
  appOpenState_ = AdState::Loaded;
  OnAppOpenAdLoaded.Invoke(id);
}
void AdMediation::EmitAppOpenAdShownEvent(const std::string& id) {
  appOpenState_ = AdState::Shown;
  OnAppOpenAdShown.Invoke(id);
}
void AdMediation::EmitAppOpenAdClickedEvent(const std::string& id) { OnAppOpenAdClicked.Invoke(id); }
void AdMediation::EmitAppOpenAdHiddenEvent(const std::string& id) {
  appOpenState_ = AdState::Idle;
  OnAppOpenAdHidden.Invoke(id);
}
void AdMediation::EmitAppOpenAdRevenuePaid(const std::string& id, const AdRevenue& r) {
  OnAppOpenAdRevenuePaid.Invoke(id, r);
}
void AdMediation::EmitAppOpenAdFailedEvent(const std::string& id, const std::string& error) {
  appOpenState_ = AdState::Idle;
  OnAppOpenAdFailed.Invoke(id, error);
}
void AdMediation::EmitAppOpenAdFailedToPlayEvent(const std::string& id, const std::string& error) {
  appOpenState_ = AdState::Idle;
  OnAppOpenAdFailedToPlay.Invoke(id, error);
}

// A key left out keeps the record's current id.
void ReadAdUnitIds(const nlohmann::json& j, AdMediation& m) {
  const JsonFields::Reader read(j, "AdMediation");
  read("BannerId", m.BannerId);
  read("InterstitialId", m.InterstitialId);
  read("RewardedVideoId", m.RewardedVideoId);
  // Runs after the reads, so it also trims ids that kept their earlier value; an id of blanks
  // alone becomes empty.
  m.Trim();
}

}  // namespace Tidekit::Ads
