#pragma once
// AdRevenue: one paid impression as a mediation reports it. AdReward: what a
// rewarded video granted.
#include <string>

#include "sdk/core/AdTypes.h"

namespace Tidekit::Ads {

class AdRevenue {
 public:
  AdRevenue(double revenue, std::string currencyCode, std::string adNetwork, AdType adType, std::string adUnitId,
            std::string adPlacementId, std::string revenuePrecision);

  [[nodiscard]] double Revenue() const { return revenue_; }
  [[nodiscard]] const std::string& CurrencyCode() const { return currencyCode_; }
  [[nodiscard]] const std::string& AdNetwork() const { return adNetwork_; }
  [[nodiscard]] Ads::AdType AdType() const { return adType_; }
  [[nodiscard]] const std::string& AdUnitId() const { return adUnitId_; }
  [[nodiscard]] const std::string& AdPlacementId() const { return adPlacementId_; }
  [[nodiscard]] const std::string& RevenuePrecision() const { return revenuePrecision_; }
  /// The SDK's ad format. Throws std::logic_error "AdFormat must not be null
  /// or empty." while unset: an SDK-side mistake, caught before it reaches
  /// analytics.
  [[nodiscard]] const std::string& AdFormat() const;
  [[nodiscard]] bool HasAdFormat() const { return !adFormat_.empty(); }
  void SetAdFormat(std::string value) { adFormat_ = std::move(value); }

  /// "0.0012USD - Dummy:Banner (exact)": revenue with up to four decimals.
  [[nodiscard]] std::string ToString() const;

 private:
  double revenue_;
  std::string currencyCode_;
  std::string adNetwork_;
  Ads::AdType adType_;
  std::string adUnitId_;
  std::string adPlacementId_;
  std::string revenuePrecision_;
  std::string adFormat_;
};

struct AdReward {
  AdReward() = default;
  AdReward(std::string label, float amount) : Label(std::move(label)), Amount(amount) {}
  std::string Label;
  float Amount = 0;
};

}  // namespace Tidekit::Ads
