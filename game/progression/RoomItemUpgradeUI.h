#pragma once
// RoomItemUpgradeUI: the start screen's button that buys the next clinic-room
// item in a fixed order, for coins or, with too few coins, for a rewarded
// ad. It is the alternative to the room view and is enabled only when the
// game master's UseRoomSkinViewMode is off.
#include <array>

#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace Velmora {

class RoomItemUpgradeUI : public engine::Behaviour {
 public:
  /// The buying order and the price of each item.
  static constexpr std::array<ClinicRoomSkin, 9> ClinicRoomGradeSkins = {
      ClinicRoomSkin::Desk,      ClinicRoomSkin::Chair,  ClinicRoomSkin::Clock,
      ClinicRoomSkin::Curtain,   ClinicRoomSkin::Locker, ClinicRoomSkin::MedicalTrolley,
      ClinicRoomSkin::MovablePC, ClinicRoomSkin::PC,     ClinicRoomSkin::Trash};
  static constexpr std::array<int, 9> ClinicRoomUpgradeCoin = {30, 100, 300, 500, 1000, 3000, 5000, 7000, 10000};
  /// The price of an item of the order (0 for any other).
  [[nodiscard]] static int PriceOf(ClinicRoomSkin item);

  engine::Ref<engine::Text> _TextCoin;
  engine::Ref<engine::GameObject> _ImageOff;
  engine::Ref<engine::GameObject> _MoneyParent;
  engine::Ref<engine::GameObject> _RewordParent;
  engine::Ref<engine::Transform> _Hand;

  int CoinNum = 30;
  bool EnabledTrigger = true;
  Velmora::RoomItemUpgradeType RoomItemUpgradeType = Velmora::RoomItemUpgradeType::Default;
  ClinicRoomSkin NextSkin = ClinicRoomSkin::Desk;
  bool IsMoveTapHand = false;

  /// The game master's UseRoomSkinViewMode is off.
  [[nodiscard]] bool EnabledUI() const;
  /// Every item of the order is owned.
  [[nodiscard]] static bool AllOwned();

  void Show();
  void Hide();
  /// Picks the next item, writes its price and chooses the face.
  void Init();
  /// Bound to the button.
  void OnTrigger();
  void OnSuccess();
  void OnFailuer();
  void Enabled();
  void Disaled();
  void UpgradeByMoney(ClinicRoomSkin item);
  void UpgradeByReword(ClinicRoomSkin item);

 private:
  engine::Sequence Purchase(ClinicRoomSkin item, bool payWithCoins);
  void StartHand();
  void StopHand();
  engine::RoutineHandle handPulse_;
  engine::Vector3 handBase_{1};
  bool hasHandBase_ = false;
};

}  // namespace Velmora
