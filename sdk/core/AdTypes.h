#pragma once
// The small enumerations shared by the ad manager, the mediation adapters,
// analytics (which reports revenue by ad type and mediation) and the game.
#include <string>

namespace Tidekit::Ads {

enum class AdType { Interstitial = 0, Rewarded = 1, Banner = 2, AppOpen = 3 };

enum class AdPosition {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  BottomLeft = 4,
  BottomCenter = 5,
  BottomRight = 6
};

enum class AdMediationType {
  Dummy = -1,
  MopubWaterfall = 0,
  ApplovinMax = 10,
  IronsourceLevelplay = 20,
  AdmobOpenbidding = 30
};

/// The platform an ad-unit record is for.
enum class AdPlatform { Android, IPhonePlayer };

/// Which ads a development build uses.
enum class AdMode { MediationTestAds = 0, SameAsRelease = 1, LocalDummy = 2 };

/// The code every failure callback of the ad manager receives.
enum class AdError {
  None = 0,
  NotAvailable = 1,
  NotDecidedConsent = 2,
  NotInternetReachable = 3,
  NotInitedYet = 4,
  FailedToLoad = 5,
  FailedToPlay = 6,
  NotLoadedYet = 7,
  SkippedByUser = 8,
  SkippedByConditionToShow = 10,
};

/// The consent platform's status as the mediation reports it.
enum class ConsentManagementPlatformStatus { Undefined = 0, NotRequired = 1, Obtained = 2 };

[[nodiscard]] std::string ToString(AdType type);
[[nodiscard]] std::string ToString(AdMediationType type);
[[nodiscard]] std::string ToString(AdError error);

}  // namespace Tidekit::Ads
