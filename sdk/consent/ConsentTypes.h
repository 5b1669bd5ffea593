#pragma once
// The consent module's small shared types.
#include <string_view>

#include "sdk/ads/AdTypes.h"

namespace Tidekit::Consent {

/// The consent-management platform's status (the ad side reports it too).
using ConsentManagementPlatformStatus = Ads::ConsentManagementPlatformStatus;

/// The platform's app-tracking authorisation.
enum class AppTrackingTransparencyStatus {
  Undefined = -1,
  NotDetermined = 0,
  Authorized = 1,
  Denied = 2,
  Restricted = 3
};

/// "Authorized", "Denied", "Restricted", "NotDetermined"; anything else
/// (Android's "Undefined") is Undefined.
[[nodiscard]] AppTrackingTransparencyStatus ParseAppTrackingTransparencyStatus(std::string_view text);

}  // namespace Tidekit::Consent
