#pragma once
// AdData: the ad manager's persistent impression and revenue counters per ad
// type, stored as JSON of its fields under "AdData".
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "sdk/ads/AdRevenue.h"

namespace Tidekit::Ads {

struct AdData {
  static constexpr const char* AdDataKey = "AdData";

  int TotalImpressionsOfBanners = 0;
  double TotalRevenueOfBanners = 0;
  int TotalImpressionsOfInterstitials = 0;
  double TotalRevenueOfInterstitials = 0;
  int TotalImpressionsOfRewardedVideos = 0;
  double TotalRevenueOfRewardedVideos = 0;
  int TotalImpressionsOfAppOpenAds = 0;
  double TotalRevenueOfAppOpenAds = 0;

  /// Counts the impression (and its revenue when above 0); the type's new
  /// count, or -1 for a type outside the four.
  int AddImpression(const AdRevenue& revenue);
  [[nodiscard]] int GetTotalImpressions(AdType type) const;
  [[nodiscard]] int GetTotalImpressionsOfFullScreenAds() const {
    return TotalImpressionsOfInterstitials + TotalImpressionsOfRewardedVideos + TotalImpressionsOfAppOpenAds;
  }
  [[nodiscard]] double GetTotalAdRevenue() const;
  [[nodiscard]] double GetTotalAdRevenue(AdType type) const;
  /// Revenue per thousand impressions; 0 without impressions, -1 for other types.
  [[nodiscard]] double GetCostPerMille(AdType type) const;
  /// Five tab-separated lines: BN, IV, RV, AO counts and revenues, TOTAL.
  [[nodiscard]] std::string ToString() const;
};

void to_json(nlohmann::json& j, const AdData& d);
/// Fills the members present; others keep their values.
void from_json(const nlohmann::json& j, AdData& d);

}  // namespace Tidekit::Ads
