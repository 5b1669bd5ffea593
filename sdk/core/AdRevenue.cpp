/*
 * Gives ad types, mediations and errors their printable names and formats a paid impression as one
 * line of text. An AdRevenue receives everything but its ad format at construction; SetAdFormat
 * must supply a non-empty one before AdFormat is read.
 */
#include "sdk/core/AdRevenue.h"

#include <cstdio>
#include <stdexcept>

namespace Tidekit::Ads {

std::string ToString(AdType type) {
  switch (type) {
    case AdType::Interstitial: return "Interstitial";
    case AdType::Rewarded: return "Rewarded";
    case AdType::Banner: return "Banner";
    case AdType::AppOpen: return "AppOpen";
  }
  // A value without a case above prints as its number instead of an empty text.
  return std::to_string(static_cast<int>(type));
}

std::string ToString(AdMediationType type) {
  switch (type) {
    case AdMediationType::Dummy: return "Dummy";
    case AdMediationType::MopubWaterfall: return "MopubWaterfall";
    case AdMediationType::ApplovinMax: return "ApplovinMax";
    case AdMediationType::IronsourceLevelplay: return "IronsourceLevelplay";
    case AdMediationType::AdmobOpenbidding: return "AdmobOpenbidding";
  }
  return std::to_string(static_cast<int>(type));
}

std::string ToString(AdError error) {
  switch (error) {
    case AdError::None: return "None";
    case AdError::NotAvailable: return "NotAvailable";
    case AdError::NotDecidedConsent: return "NotDecidedConsent";
    case AdError::NotInternetReachable: return "NotInternetReachable";
    case AdError::NotInitedYet: return "NotInitedYet";
    case AdError::FailedToLoad: return "FailedToLoad";
    case AdError::FailedToPlay: return "FailedToPlay";
    case AdError::NotLoadedYet: return "NotLoadedYet";
    case AdError::SkippedByUser: return "SkippedByUser";
    case AdError::SkippedByConditionToShow: return "SkippedByConditionToShow";
  }
  return std::to_string(static_cast<int>(error));
}

AdRevenue::AdRevenue(double revenue, std::string currencyCode, std::string adNetwork, Ads::AdType adType,
                     std::string adUnitId, std::string adPlacementId, std::string revenuePrecision)
    : revenue_(revenue),
      currencyCode_(std::move(currencyCode)),
      adNetwork_(std::move(adNetwork)),
      adType_(adType),
      adUnitId_(std::move(adUnitId)),
      adPlacementId_(std::move(adPlacementId)),
      revenuePrecision_(std::move(revenuePrecision)) {}

const std::string& AdRevenue::AdFormat() const {
  // Callers that cannot be sure the format was set should ask HasAdFormat first.
  if (adFormat_.empty()) throw std::logic_error("AdFormat must not be null or empty.");
  return adFormat_;
}

std::string AdRevenue::ToString() const {
  // Up to four decimals, trailing zeros dropped ("0.####").
  char buf[64];
  // Always writes four decimals, so the zero stripping below stops at the point at the latest: 10
  // goes from "10.0000" to "10." and then "10", never "1". Likewise 0.00123 gives "0.0012".
  std::snprintf(buf, sizeof buf, "%.4f", revenue_);
  std::string number = buf;
  while (!number.empty() && number.back() == '0') number.pop_back();
  if (!number.empty() && number.back() == '.') number.pop_back();
  // A tiny negative amount such as -0.00001 rounds to "-0.0000" and is stripped to "-0"; the sign
  // is dropped here.
  if (number == "-0") number = "0";
  // The Ads:: qualifier is needed because inside the class the member ToString hides the free
  // functions of that name.
  return number + currencyCode_ + " - " + adNetwork_ + ":" + Ads::ToString(adType_) + " (" + revenuePrecision_ + ")";
}

}  // namespace Tidekit::Ads
