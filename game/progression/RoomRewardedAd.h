#pragma once
// RoomRewardedAd: the rewarded-ad request of the room screens (skin unlock,
// floor upgrade, room item), through the game master's ShowRewardVideo and
// so the ad manager and whichever ad network the run plugged in.
#include <functional>
#include <string_view>

namespace Velmora::RoomRewardedAd {

/// A rewarded ad is loaded and can be shown.
[[nodiscard]] bool IsLoaded();
/// Shows a rewarded ad under `key`. Nothing happens (no callback) when none
/// is loaded; otherwise exactly one of the callbacks runs.
void Show(std::string_view key, std::function<void()> onSuccess, std::function<void()> onFailure);

}  // namespace Velmora::RoomRewardedAd
