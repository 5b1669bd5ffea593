#include "game/progression/RoomRewardedAd.h"

#include "game/core/GameMaster.h"

namespace Velmora::RoomRewardedAd {

namespace {
std::optional<StandIn>& Current() {
  static std::optional<StandIn> standIn;
  return standIn;
}
}  // namespace

bool IsLoaded() {
  if (auto& s = Current(); s && s->isLoaded) return s->isLoaded();
  GameMaster* gm = GameMaster::Instance();
  return gm && gm->IsRewardBasedVideoLoaded();
}

void Show(std::string_view key, std::function<void()> onSuccess, std::function<void()> onFailure) {
  if (auto& s = Current(); s && s->show) {
    if (!IsLoaded()) return;
    s->show(key, std::move(onSuccess), std::move(onFailure));
    return;
  }
  if (GameMaster* gm = GameMaster::Instance()) gm->ShowRewardVideo(key, std::move(onSuccess), std::move(onFailure));
}

void SetStandIn(std::optional<StandIn> standIn) { Current() = std::move(standIn); }

}  // namespace Velmora::RoomRewardedAd
