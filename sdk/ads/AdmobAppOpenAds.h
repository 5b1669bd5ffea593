#pragma once
// AdmobAppOpenAds: loads, keeps and shows one AdMob app-open ad, apart from
// the mediation SDK. A loaded ad is usable for 4 hours. Its events carry the
// app-open ad-unit id; the AppLovin adapter relays them as its own app-open
// events. The SDK may answer on any thread: this object only updates its
// fields (under its lock) and raises events.
//
// Create it with std::make_shared: the SDK's callbacks hold it weakly.
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Clock.h"
#include "sdk/ads/AdEvent.h"
#include "sdk/ads/AdMediation.h"

namespace Tidekit::Platform {
class IAppOpenAd;
}

namespace Tidekit::Ads {

class AdmobAppOpenAds final : public std::enable_shared_from_this<AdmobAppOpenAds> {
 public:
  static constexpr const char* AdmobAdPlatformName = "AdMob";
  static constexpr double kUsableSeconds = 4 * 3600;

  /// `adUnitId` is the ad manager's admobAppOpenAdIdForAndroid.
  explicit AdmobAppOpenAds(std::string adUnitId);
  ~AdmobAppOpenAds();

  AdEvent<const std::string&> OnLoaded, OnShown, OnClicked, OnHidden;
  AdEvent<const std::string&, const AdRevenue&> OnRevenuePaid;
  AdEvent<const std::string&, const std::string&> OnFailedToLoad, OnFailedToPlay;

  /// An ad is held and has not expired.
  [[nodiscard]] bool IsAvailable() const;
  [[nodiscard]] AdMediation::AdState state() const;
  [[nodiscard]] const std::string& adUnitId() const { return adUnitId_; }

  /// Loads from Idle only. An ad that expired unshown is released first, so
  /// app-open ads come back after the 4 hours instead of staying away.
  void Load();
  /// Shows the held ad, or reports "AdMob AppOpenAd is not loaded yet." as a
  /// load failure.
  void Show();

 private:
  void Release();  // with mutex_ held
  void OnLoadResult(std::shared_ptr<Platform::IAppOpenAd> ad, const std::optional<std::string>& error);
  void Subscribe(const std::shared_ptr<Platform::IAppOpenAd>& ad);

  const std::string adUnitId_;
  engine::Clock* clock_ = nullptr;
  mutable std::mutex mutex_;
  std::shared_ptr<Platform::IAppOpenAd> appOpenAd_;
  engine::DateTime expireTime_;
  AdMediation::AdState state_ = AdMediation::AdState::Idle;
};

}  // namespace Tidekit::Ads
