/*
 * Counts ad impressions and revenue per ad type and turns the totals into JSON and back. The
 * methods that take a type or an impression find the matching pair of fields through SlotOf and
 * answer -1 when there is none. The overall total, the text and the JSON functions name the fields
 * directly, so a new ad type has to be added there as well as in SlotOf.
 */
#include "sdk/ads/AdData.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "sdk/core/JsonFields.h"

namespace Tidekit::Ads {
namespace {

// Points into the AdData given to SlotOf, so it must not outlive that object. Both pointers are
// set or both are null, and testing one is enough.
struct Slot {
  int* count;
  double* revenue;
};

Slot SlotOf(AdData& d, AdType type) {
  switch (type) {
    case AdType::Banner: return {&d.TotalImpressionsOfBanners, &d.TotalRevenueOfBanners};
    case AdType::Interstitial: return {&d.TotalImpressionsOfInterstitials, &d.TotalRevenueOfInterstitials};
    case AdType::Rewarded: return {&d.TotalImpressionsOfRewardedVideos, &d.TotalRevenueOfRewardedVideos};
    case AdType::AppOpen: return {&d.TotalImpressionsOfAppOpenAds, &d.TotalRevenueOfAppOpenAds};
  }
  return {nullptr, nullptr};
}

}  // namespace

int AdData::AddImpression(const AdRevenue& revenue) {
  Slot s = SlotOf(*this, revenue.AdType());
  if (!s.count) return -1;
  *s.count += 1;
  // The impression counts even without revenue: at 4 impressions and $0.01, one more with revenue
  // 0 returns 5 and leaves $0.01.
  if (revenue.Revenue() > 0) *s.revenue += revenue.Revenue();
  return *s.count;
}

int AdData::GetTotalImpressions(AdType type) const {
  // SlotOf needs a non-const object; the cast is sound because the pointers are only read here, as
  // in the two getters below.
  Slot s = SlotOf(const_cast<AdData&>(*this), type);
  return s.count ? *s.count : -1;
}

double AdData::GetTotalAdRevenue() const {
  return TotalRevenueOfBanners + TotalRevenueOfInterstitials + TotalRevenueOfRewardedVideos + TotalRevenueOfAppOpenAds;
}

double AdData::GetTotalAdRevenue(AdType type) const {
  Slot s = SlotOf(const_cast<AdData&>(*this), type);
  return s.revenue ? *s.revenue : -1;
}

double AdData::GetCostPerMille(AdType type) const {
  Slot s = SlotOf(const_cast<AdData&>(*this), type);
  if (!s.count) return -1;
  // Without this test 0 / 0 would give NaN. Otherwise $0.05 over 20 impressions gives 0.05 / 20 *
  // 1000 = 2.5.
  if (*s.count == 0) return 0;
  return *s.revenue / *s.count * 1000.0;
}

std::string AdData::ToString() const {
  char buf[512];
  auto money = [](double v) {
    char m[48];
    std::snprintf(m, sizeof m, "$%.6f", v);
    return std::string(m);
  };
  // The strings from money() live until this whole call ends, so their c_str() pointers stay valid
  // while it formats.
  std::snprintf(
      buf, sizeof buf,
      "BN:\t%10d times,\t%10s\nIV:\t%10d times,\t%10s\nRV:\t%10d times,\t%10s\nAO:\t%10d times,\t%10s\nTOTAL:\t%10s",
      TotalImpressionsOfBanners, money(TotalRevenueOfBanners).c_str(), TotalImpressionsOfInterstitials,
      money(TotalRevenueOfInterstitials).c_str(), TotalImpressionsOfRewardedVideos,
      money(TotalRevenueOfRewardedVideos).c_str(), TotalImpressionsOfAppOpenAds,
      money(TotalRevenueOfAppOpenAds).c_str(), money(GetTotalAdRevenue()).c_str());
  return buf;
}

void to_json(nlohmann::json& j, const AdData& d) {
  j = nlohmann::json{{"TotalImpressionsOfBanners", d.TotalImpressionsOfBanners},
                     {"TotalRevenueOfBanners", d.TotalRevenueOfBanners},
                     {"TotalImpressionsOfInterstitials", d.TotalImpressionsOfInterstitials},
                     {"TotalRevenueOfInterstitials", d.TotalRevenueOfInterstitials},
                     {"TotalImpressionsOfRewardedVideos", d.TotalImpressionsOfRewardedVideos},
                     {"TotalRevenueOfRewardedVideos", d.TotalRevenueOfRewardedVideos},
                     {"TotalImpressionsOfAppOpenAds", d.TotalImpressionsOfAppOpenAds},
                     {"TotalRevenueOfAppOpenAds", d.TotalRevenueOfAppOpenAds}};
}

// The names must match those in to_json, or saved totals would not be found again.
void from_json(const nlohmann::json& j, AdData& d) {
  const JsonFields::Reader read(j, "AdData");
  read("TotalImpressionsOfBanners", d.TotalImpressionsOfBanners);
  read("TotalRevenueOfBanners", d.TotalRevenueOfBanners);
  read("TotalImpressionsOfInterstitials", d.TotalImpressionsOfInterstitials);
  read("TotalRevenueOfInterstitials", d.TotalRevenueOfInterstitials);
  read("TotalImpressionsOfRewardedVideos", d.TotalImpressionsOfRewardedVideos);
  read("TotalRevenueOfRewardedVideos", d.TotalRevenueOfRewardedVideos);
  read("TotalImpressionsOfAppOpenAds", d.TotalImpressionsOfAppOpenAds);
  read("TotalRevenueOfAppOpenAds", d.TotalRevenueOfAppOpenAds);
}

}  // namespace Tidekit::Ads
