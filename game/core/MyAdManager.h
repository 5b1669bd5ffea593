#pragma once
// MyAdManager: the game's way to an interstitial — with the pre-ads dialog
// when the game master's UsePreAdsDialog is on, straight through the ad
// manager otherwise.
#include <functional>
#include <string>
#include <string_view>

#include "sdk/ads/AdManager.h"
#include "sdk/core/SingletonComponent.h"

namespace Velmora {

class MyAdManager : public Tidekit::SingletonComponent<MyAdManager> {
 public:
  static constexpr std::string_view ClassName = "MyAdManager";

  void ShowInterstitialWithKey(const std::string& key, Tidekit::Ads::AdManager::SuccessCallback onSuccess,
                               Tidekit::Ads::AdManager::FailureCallback onFailure);
};

}  // namespace Velmora
