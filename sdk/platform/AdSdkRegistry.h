#pragma once
// AdSdkRegistry: the ad-side platform services the application plugs in at
// start (the desktop's local ad network, or test doubles). A service that is
// not plugged in reads as null; the adapters report a failed start then.
// Set on the main thread before the ad manager starts; read from any thread.
#include <memory>

namespace Tidekit::Platform {

class IMaxSdk;
class IHeaderBiddingSdk;
class IAppOpenAdSdk;
class ITrackingStatus;

class AdSdkRegistry {
 public:
  static void SetMaxSdk(std::shared_ptr<IMaxSdk> sdk);
  static void SetHeaderBiddingSdk(std::shared_ptr<IHeaderBiddingSdk> sdk);
  static void SetAppOpenAdSdk(std::shared_ptr<IAppOpenAdSdk> sdk);
  static void SetTrackingStatus(std::shared_ptr<ITrackingStatus> status);

  [[nodiscard]] static std::shared_ptr<IMaxSdk> MaxSdk();
  [[nodiscard]] static std::shared_ptr<IHeaderBiddingSdk> HeaderBiddingSdk();
  [[nodiscard]] static std::shared_ptr<IAppOpenAdSdk> AppOpenAdSdk();
  [[nodiscard]] static std::shared_ptr<ITrackingStatus> TrackingStatus();

  /// Unplugs everything.
  static void Clear();
};

}  // namespace Tidekit::Platform
