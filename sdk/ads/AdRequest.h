#pragma once
// AdRequest: the show request of one ad format while it is in flight — the
// placement key and the caller's callbacks, from the accepted request until
// the SDK reports the ad closed or failed. One record per format; a new
// request takes the place of the one before.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "sdk/ads/AdRevenue.h"
#include "sdk/ads/AdTypes.h"

namespace Tidekit::Ads {

template <class Success>
struct AdRequest {
  std::string key;
  Success onSuccess;
  std::function<void(AdError)> onFailure;
  /// The first click of the current show was reported.
  bool clicked = false;
  /// The reward granted during the current show (rewarded videos only).
  std::optional<AdReward> reward;

  /// Takes both callbacks, leaving none behind: whoever takes them answers
  /// the caller, and only once. The key stays for the events that follow.
  std::pair<Success, std::function<void(AdError)>> TakeCallbacks() {
    return {std::exchange(onSuccess, {}), std::exchange(onFailure, {})};
  }
};

}  // namespace Tidekit::Ads
