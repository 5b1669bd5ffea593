#pragma once
// A rewarded ad for the room screens' tests: loaded, and ending as told.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/progression/RoomRewardedAd.h"

namespace gametest {

struct RoomAdStandIn {
  enum class Ends { Success, Failure };
  explicit RoomAdStandIn(Ends ends) {
    Velmora::RoomRewardedAd::SetStandIn(Velmora::RoomRewardedAd::StandIn{
        [] { return true; },
        [this, ends](std::string_view key, std::function<void()> ok, std::function<void()> fail) {
          keys.emplace_back(key);
          ends == Ends::Success ? ok() : fail();
        }});
  }
  ~RoomAdStandIn() { Velmora::RoomRewardedAd::SetStandIn(std::nullopt); }
  RoomAdStandIn(const RoomAdStandIn&) = delete;
  RoomAdStandIn& operator=(const RoomAdStandIn&) = delete;
  /// No ad loaded: requests do nothing.
  static void NoneLoaded() {
    Velmora::RoomRewardedAd::SetStandIn(Velmora::RoomRewardedAd::StandIn{[] { return false; }, {}});
  }
  static void Reset() { Velmora::RoomRewardedAd::SetStandIn(std::nullopt); }
  std::vector<std::string> keys;
};

}  // namespace gametest
