#pragma once
// RoomRewardedAd: the rewarded-ad request of the room screens (skin unlock,
// floor upgrade, room item), through the game master's ShowRewardVideo. A
// stand-in can take its place — tests and the autoplay bot's shop decide
// whether an ad is loaded and how it ends.
#include <functional>
#include <optional>
#include <string_view>

namespace Velmora::RoomRewardedAd {

/// A rewarded ad is loaded and can be shown.
[[nodiscard]] bool IsLoaded();
/// Shows a rewarded ad under `key`. Nothing happens (no callback) when none
/// is loaded; otherwise exactly one of the callbacks runs.
void Show(std::string_view key, std::function<void()> onSuccess, std::function<void()> onFailure);

struct StandIn {
  std::function<bool()> isLoaded;
  std::function<void(std::string_view key, std::function<void()> onSuccess, std::function<void()> onFailure)> show;
};
/// Replaces the game master's ad path (nullopt: back to it).
void SetStandIn(std::optional<StandIn> standIn);

}  // namespace Velmora::RoomRewardedAd
