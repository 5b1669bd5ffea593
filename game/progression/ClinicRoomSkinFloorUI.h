#pragma once
// ClinicRoomSkinFloorUI: the room-view screen. On the start screen an enter
// panel offers the room view; inside, the main panel holds one upgrade
// button per floor and a back button. Pointing hands pulse to draw the eye.
#include <climits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmora {

class ButtonUpgradeClinicRoomSkinFloor;

class ClinicRoomSkinFloorUI : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _ButtonShow;
  engine::Ref<engine::GameObject> _ButtonBack;
  engine::Ref<engine::GameObject> _PanelMain;
  engine::Ref<engine::GameObject> _PanelEnter;
  std::vector<engine::Ref<engine::Transform>> _Hands;
  bool IsMoveTapHand = false;

  /// The game master's UseRoomSkinViewMode.
  [[nodiscard]] bool EnabledUI() const;
  /// The lowest MoneyCost among the upgrade buttons (INT_MAX with none).
  [[nodiscard]] int ClinicRoomSkinMoneyCostMin() const;
  /// Every upgrade button under the screen, inactive ones included.
  [[nodiscard]] std::vector<ButtonUpgradeClinicRoomSkinFloor*> UpgradeButtons() const;

  void InitializeSetup();
  void Show();
  void Hide();
  void ShowClinicRoomSkinFloor();
  void ButtonShowTrriger() { ShowClinicRoomSkinFloor(); }
  void ButtonBackTrriger();
  void ButtonUpgradeClinicRoomSkinFloorsSetMode();
  void TapHandMove();
  void StopTapHand();

 private:
  std::vector<engine::RoutineHandle> handPulses_;
  std::vector<engine::Vector3> handBaseScales_;
};

}  // namespace Velmora
