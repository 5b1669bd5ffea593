/*
 * Forwards the room screens' ad requests to the game master; without one, IsLoaded is false and
 * Show drops the request without running either callback.
 */
#include "game/progression/RoomRewardedAd.h"

#include "game/core/GameMaster.h"

namespace Velmora::RoomRewardedAd {

bool IsLoaded() {
  GameMaster* gm = GameMaster::Instance();
  return gm && gm->IsRewardBasedVideoLoaded();
}

void Show(std::string_view key, std::function<void()> onSuccess, std::function<void()> onFailure) {
  if (GameMaster* gm = GameMaster::Instance()) gm->ShowRewardVideo(key, std::move(onSuccess), std::move(onFailure));
}

}  // namespace Velmora::RoomRewardedAd
