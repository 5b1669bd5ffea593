#pragma once
// ShopBot: the autoplay bot's shopping between stages. On the start screen
// it spends the coins like a player would, by tapping the screens: in the
// room view it upgrades the cheapest floor it can afford until it can afford
// none (then leaves the view); with the room view off it buys the next room
// item while it has the coins. Once a stage, when a tool owns more than one
// skin, it opens the skin settings and equips another owned skin.
//
// The bot calls Step() every frame while the start button waits; Busy means
// "not yet: I am tapping or an animation runs", Done means "press start".
// A new scene (the next stage) needs Reset().
#include <string>

#include "engine/math/Math.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
}

namespace Velmora {

class ShopBot {
 public:
  enum class Status { Busy, Done };

  Status Step();
  void Reset();

  /// Floors upgraded and room items bought so far (all stages).
  [[nodiscard]] int Purchases() const { return purchases_; }
  /// Skins equipped so far (all stages).
  [[nodiscard]] int SkinChanges() const { return skinChanges_; }

 private:
  /// Starts a tap on the element's centre (down now, up next frame).
  void Tap(engine::GameObject& element);
  Status ShopRoomView();
  Status ShopRoomItems();
  Status ChangeSkin();
  /// A tool with more than one owned skin that its button shows at this level.
  [[nodiscard]] bool PickSkinChange(StageType& tool, int& skin) const;

  int purchases_ = 0;
  int skinChanges_ = 0;
  int framesThisStage_ = 0;
  int settleFrames_ = 0;
  bool tapPending_ = false;
  engine::Vector2 tapAt_{0};
  bool roomViewDone_ = false;
  bool skinDone_ = false;
  bool done_ = false;
  int expectedCoins_ = -1;  // a purchase was tapped; waiting for the coins to drop
};

}  // namespace Velmora
