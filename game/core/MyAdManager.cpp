/*
 * Routes an interstitial request to one of two ad manager calls, handing both callbacks on.
 */
#include "game/core/MyAdManager.h"

#include "game/core/GameMaster.h"

namespace Velmora {

void MyAdManager::ShowInterstitialWithKey(const std::string& key, Tidekit::Ads::AdManager::SuccessCallback onSuccess,
                                          Tidekit::Ads::AdManager::FailureCallback onFailure) {
  // IsInstantiated is asked before Instance, and without a game master the request takes the path
  // without the dialog.
  GameMaster* gm = GameMaster::IsInstantiated() ? GameMaster::Instance() : nullptr;
  auto& ads = Tidekit::Ads::AdManager::Instance();
  if (gm && gm->UsePreAdsDialog)
    ads.ShowInterstitialWithDialog(key, std::move(onSuccess), std::move(onFailure), {});
  else
    ads.ShowInterstitialWithKey(key, std::move(onSuccess), std::move(onFailure), {});
}

}  // namespace Velmora
