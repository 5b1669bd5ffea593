#pragma once
// The checks a show request passes before the SDK is asked, per ad format
// and in the order they are made: the first that fails names the error the
// caller hears. The rewarded video tests the start-up before consent, the
// other formats the reverse; the banner has nothing to load first.
#include <span>

#include "sdk/ads/AdTypes.h"

namespace Tidekit::Ads {

enum class ShowCheck {
  Available,      ///< the manager and the format are switched on: NotAvailable
  Consent,        ///< the user consented to the maker's terms: NotDecidedConsent
  AdUnitsInited,  ///< InitAdUnits ran: NotInitedYet
  Condition,      ///< the placement's show condition holds: SkippedByConditionToShow
  Loaded,         ///< an ad is loaded: NotLoadedYet, or NotInternetReachable offline
};

/// The checks of a show request of `type`, first to last.
[[nodiscard]] std::span<const ShowCheck> ShowChecksOf(AdType type);

}  // namespace Tidekit::Ads
