/*
 * Checks how AdData counts impressions and revenue per ad type, how it survives a trip through
 * JSON, and how AdRevenue prints itself. Most cases feed AdData with payments built by Paid, then
 * read the totals back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "sdk/ads/AdData.h"

using namespace Tidekit::Ads;

namespace {
AdRevenue Paid(double revenue, AdType type) { return AdRevenue(revenue, "USD", "Dummy", type, "unit", "", "exact"); }
}  // namespace

TEST(AdData, CountsEveryImpressionButOnlyPositiveRevenue) {
  AdData d;
  EXPECT_EQ(d.AddImpression(Paid(0.002, AdType::Banner)), 1);
  EXPECT_EQ(d.AddImpression(Paid(0, AdType::Banner)), 2);
  EXPECT_EQ(d.AddImpression(Paid(-1, AdType::Banner)), 3);
  EXPECT_EQ(d.GetTotalImpressions(AdType::Banner), 3);
  EXPECT_DOUBLE_EQ(d.GetTotalAdRevenue(AdType::Banner), 0.002);
  // The unpaid impressions still count in the divisor: 0.002 over 3 impressions is about 0.667 per
  // thousand. A type without impressions gives 0 rather than a division by zero.
  EXPECT_NEAR(d.GetCostPerMille(AdType::Banner), 0.002 / 3 * 1000, 1e-12);
  EXPECT_EQ(d.GetCostPerMille(AdType::Rewarded), 0);

  // A value outside the enum is answered with -1 everywhere and must leave the grand total
  // untouched.
  const auto bogus = static_cast<AdType>(7);
  EXPECT_EQ(d.AddImpression(Paid(1, bogus)), -1);
  EXPECT_EQ(d.GetTotalImpressions(bogus), -1);
  EXPECT_EQ(d.GetTotalAdRevenue(bogus), -1);
  EXPECT_EQ(d.GetCostPerMille(bogus), -1);
  EXPECT_DOUBLE_EQ(d.GetTotalAdRevenue(), 0.002);
}

TEST(AdData, SummaryAndJsonRoundTrip) {
  AdData fresh;
  EXPECT_EQ(
      fresh.ToString(),
      // counts and money right-aligned in ten characters
      "BN:\t         0 times,\t $0.000000\nIV:\t         0 times,\t $0.000000\nRV:\t         0 times,\t $0.000000\n"
      "AO:\t         0 times,\t $0.000000\nTOTAL:\t $0.000000");
  AdData d;
  d.AddImpression(Paid(0.03, AdType::Interstitial));
  d.AddImpression(Paid(0.04, AdType::Rewarded));
  nlohmann::json j;
  to_json(j, d);
  AdData back;
  from_json(j, back);
  EXPECT_EQ(back.TotalImpressionsOfInterstitials, 1);
  EXPECT_DOUBLE_EQ(back.TotalRevenueOfRewardedVideos, 0.04);
  // One interstitial and one rewarded video, both restored from the JSON.
  EXPECT_EQ(back.GetTotalImpressionsOfFullScreenAds(), 2);
}

TEST(AdRevenue, TextAndMissingFormat) {
  AdRevenue r(0.0012345, "USD", "Dummy", AdType::Banner, "u", "", "exact");
  EXPECT_EQ(r.ToString(), "0.0012USD - Dummy:Banner (exact)");
  EXPECT_EQ(AdRevenue(0.5, "USD", "Net", AdType::AppOpen, "u", "", "p").ToString(), "0.5USD - Net:AppOpen (p)");
  EXPECT_THROW((void)r.AdFormat(), std::logic_error);
  r.SetAdFormat("BANNER");
  EXPECT_EQ(r.AdFormat(), "BANNER");
}
