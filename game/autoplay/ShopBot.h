#pragma once
// ShopBot: the autoplay bot's shopping between stages. On the start screen
// it spends the coins like a player would, by tapping the screens: in the
// room view it upgrades the cheapest floor it can afford until it can afford
// none (then leaves the view); with the room view off it buys the next room
// item while it has the coins. Once a stage, when a tool owns more than one
// skin, it opens the skin settings and equips another owned skin.
//
// The bot calls Step() every frame before it taps anything on the screens;
// Busy means "not yet: I am tapping or an animation runs", Done means "go
// on" (press start, or whatever the screen offers when it is not the start
// screen). Each new scene (the next stage) is shopped once; Reset() forgets
// the current one.
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
}

namespace Velmora {

class GameMaster;

class ShopBot {
 public:
  enum class Status { Busy, Done };

  Status Step();
  void Reset();

  /// Floors upgraded and room items bought so far (all stages).
  [[nodiscard]] int Purchases() const { return purchases_; }
  /// Coins those purchases cost.
  [[nodiscard]] int SpentCoins() const { return spent_; }
  /// Skins equipped so far (all stages).
  [[nodiscard]] int SkinChanges() const { return skinChanges_; }

 private:
  /// Starts a tap on the element's centre (down now, up next frame).
  void Tap(engine::GameObject& element);
  /// The start screen waits (or one of the room screens over it is open).
  [[nodiscard]] static bool AtStartScreen();
  Status ShopRoomView();
  Status ShopRoomItems();
  Status ChangeSkin();
  /// A tool with more than one owned skin that its button shows at this level.
  [[nodiscard]] bool PickSkinChange(StageType& tool, int& skin) const;

  int purchases_ = 0;
  int spent_ = 0;
  int skinChanges_ = 0;
  engine::Ref<GameMaster> master_;  // the scene being shopped
  int readyFrames_ = 0;
  int framesThisStage_ = 0;
  int settleFrames_ = 0;
  bool tapPending_ = false;
  engine::Vector2 tapAt_{0};
  bool roomViewDone_ = false;
  bool skinDone_ = false;
  bool done_ = false;
  int expectedCoins_ = -1;  // a purchase was tapped; waiting for the coins to drop
  int coinsBeforePurchase_ = 0;
};

}  // namespace Velmora
