#pragma once
// The mediation records whose SDKs this program does not drive: they keep
// one mediation's ad-unit ids for the ad manager's configuration. Chosen as
// the live mediation, their start reports failure at once (with an error
// logged), so the start-up chain that waits for it goes on with ads off.
#include <memory>
#include <string>

#include "sdk/ads/AdMediation.h"

namespace Tidekit::Ads {

class AdmobAdMediation final : public AdMediation {
 public:
  explicit AdmobAdMediation(AdPlatform platform) : AdMediation(AdMediationType::AdmobOpenbidding, platform) {
    showsBannerBackground_ = true;
  }
  /// Starts nothing; reports a failed start.
  void InitSdk() override { ReportNotDriven(); }
  [[nodiscard]] std::unique_ptr<AdmobAdMediation> Clone() const;
};

class MopubAdMediation final : public AdMediation {
 public:
  explicit MopubAdMediation(AdPlatform platform) : AdMediation(AdMediationType::MopubWaterfall, platform) {}
  /// Only asks for the backdrop; reports a failed start.
  void InitSdk() override {
    showsBannerBackground_ = true;
    ReportNotDriven();
  }
  /// The first non-empty id among the banner, interstitial and rewarded ids
  /// whose ad type the ad manager uses; empty (with an error) when none.
  [[nodiscard]] std::string GetAnyId() const;
  [[nodiscard]] std::unique_ptr<MopubAdMediation> Clone() const;
};

class IronsourceAdMediation final : public AdMediation {
 public:
  explicit IronsourceAdMediation(AdPlatform platform);
  void InitSdk() override { ReportNotDriven(); }
  [[nodiscard]] std::unique_ptr<IronsourceAdMediation> Clone() const;
  std::string IronsourceAppKey;
};

}  // namespace Tidekit::Ads
