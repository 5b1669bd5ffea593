#pragma once
// ButtonUpgradeClinicRoomSkinFloor: the upgrade button of one clinic-room
// floor on the room-view screen. It shows the floor's level and the price of
// the next level, and has three faces: pay with coins, watch a rewarded ad
// (too few coins), highest level reached. An upgrade saves the new level at
// once, then turns the room-view camera to the new decoration while it pops
// in with a burst and a sparkle.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"
#include "sdk/analytics/EventKey.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace Velmora {

class ClinicRoomSkinFloorBase;
class ClinicRoomSkinObject;

class ButtonUpgradeClinicRoomSkinFloor : public engine::Behaviour {
 public:
  /// "upgrade_clinic_room_skin": how it was paid ("Coin" or "Reward"), the
  /// floor's type name and the new level.
  static const Tidekit::Analytics::EventKey<std::string, std::string, int32_t>& EventKeyUpgradeClinicRoomSkin();

  ClinicRoomSkinType _ClinicRoomSkinType = ClinicRoomSkinType::Station;
  engine::Ref<ClinicRoomSkinFloorBase> _ClinicRoomSkinFloorBase;

  engine::Ref<engine::Text> _TextType;
  engine::Ref<engine::Text> _TextLevel;
  engine::Ref<engine::Text> _TextMoneyCost;
  engine::Ref<engine::GameObject> _MoneyParent;
  engine::Ref<engine::GameObject> _RewordParent;
  engine::Ref<engine::GameObject> _LevelMaxParent;
  engine::Ref<engine::GameObject> _ImageOn;
  engine::Ref<engine::GameObject> _ImageOff;

  /// The cost shown.
  int MoneyCost = 0;
  /// Taps are accepted.
  bool EnabledTrigger = false;

  /// The saved level of the floor's type.
  [[nodiscard]] int Level() const;
  /// The floor holds fewer decorations than the level.
  [[nodiscard]] bool IsMaxLevel() const;

  void Init();
  void SetTextMoneyCost(int level);
  void SetVisibleSkin(int level);
  /// Chooses the face from the level and the coins; accepts taps again
  /// unless the floor is at its highest level.
  void SetMode();

  /// Bound to the button.
  void OnTrigger();
  void UpgradeByMoney(int level, int coin);
  void UpgradeByReword(int level);
  /// Saves level + 1 and plays the upgrade with `addSequence` alongside.
  void Upgrade(int level, engine::Sequence addSequence);
  /// The decoration pops in with its burst and, later, its sparkle.
  engine::Sequence AddSkin(ClinicRoomSkinObject& skin);
  void OnSuccess();
  void OnFailuer();

 private:
  void WriteLevel(int level);
};

}  // namespace Velmora
