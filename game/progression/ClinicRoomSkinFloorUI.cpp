/*
 * Moves the player between the enter panel and the main panel of the room view, opening and
 * closing the camera view along with them. InitializeSetup prepares the buttons and leaves the
 * enter panel on; ShowClinicRoomSkinFloor and ButtonBackTrriger then swap the two panels. Both
 * panels share one set of hand pulses, and TapHandMove ends the old ones before it starts new
 * ones, so they do not pile up.
 */
#include "game/progression/ClinicRoomSkinFloorUI.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameMaster.h"
#include "game/progression/ButtonUpgradeClinicRoomSkinFloor.h"
#include "game/progression/ClinicRoomSkinFloor.h"
#include "game/progression/MyUIUtils.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

namespace {
using screens::SetActive;
ClinicRoomSkinFloor* RoomView() {
  GameMaster* gm = GameMaster::Instance();
  return gm ? gm->ClinicRoomSkinFloor() : nullptr;
}
}  // namespace

bool ClinicRoomSkinFloorUI::EnabledUI() const {
  GameMaster* gm = GameMaster::Instance();
  return gm && gm->UseRoomSkinViewMode;
}

std::vector<ButtonUpgradeClinicRoomSkinFloor*> ClinicRoomSkinFloorUI::UpgradeButtons() const {
  return gameObject().GetComponentsInChildren<ButtonUpgradeClinicRoomSkinFloor>(true);
}

int ClinicRoomSkinFloorUI::ClinicRoomSkinMoneyCostMin() const {
  int lowest = INT_MAX;
  for (ButtonUpgradeClinicRoomSkinFloor* button : UpgradeButtons()) lowest = std::min(lowest, button->MoneyCost);
  return lowest;
}

void ClinicRoomSkinFloorUI::InitializeSetup() {
  SetActive(_PanelMain, false);
  SetActive(_PanelEnter, false);
  if (engine::GameObject* back = _ButtonBack.get()) MyUIUtils::SetRightSidePosition(back->transform());
  if (engine::GameObject* show = _ButtonShow.get()) MyUIUtils::SetLeftSidePosition(show->transform());
  for (ButtonUpgradeClinicRoomSkinFloor* button : UpgradeButtons()) button->Init();
  SetActive(_PanelEnter, true);
  StopTapHand();
}

void ClinicRoomSkinFloorUI::Show() {
  GameMaster* gm = GameMaster::Instance();
  if (!EnabledUI() || !gm || gm->IsFirstStage()) return;
  gameObject().SetActive(true);
  // Comes after the activation, because no pulse starts while the object is inactive.
  TapHandMove();
}

void ClinicRoomSkinFloorUI::Hide() {
  StopTapHand();
  gameObject().SetActive(false);
}

void ClinicRoomSkinFloorUI::ShowClinicRoomSkinFloor() {
  SetActive(_PanelMain, true);
  SetActive(_PanelEnter, false);
  TapHandMove();
  if (ClinicRoomSkinFloor* view = RoomView()) view->Show();
}

void ClinicRoomSkinFloorUI::ButtonBackTrriger() {
  SetActive(_PanelMain, false);
  SetActive(_PanelEnter, true);
  StopTapHand();
  if (ClinicRoomSkinFloor* view = RoomView()) view->Hide();
}

void ClinicRoomSkinFloorUI::ButtonUpgradeClinicRoomSkinFloorsSetMode() {
  for (ButtonUpgradeClinicRoomSkinFloor* button : UpgradeButtons()) button->SetMode();
}

void ClinicRoomSkinFloorUI::StopTapHand() {
  for (auto& pulse : handPulses_) pulse.Stop();
  handPulses_.clear();
  IsMoveTapHand = false;
  // A pulse cut short leaves its hand part-grown: put every hand back.
  for (size_t i = 0; i < _Hands.size() && i < handBaseScales_.size(); ++i)
    if (engine::Transform* hand = _Hands[i].get()) {
      // The tween is ended before the scale is put back, or it could write a part-grown size
      // again. Until TapHandMove has stored the scales, this loop does nothing.
      engine::tween::Kill(*hand);
      hand->set_localScale(handBaseScales_[i]);
    }
}

void ClinicRoomSkinFloorUI::TapHandMove() {
  StopTapHand();
  // The scales are recorded when the counts differ, as on the first call, and then kept, so a
  // later call cannot take a pulsing size for the base. An empty slot gets 1 to keep both lists on
  // the same indices.
  if (handBaseScales_.size() != _Hands.size()) {
    handBaseScales_.clear();
    for (auto& hand : _Hands) handBaseScales_.push_back(hand ? hand->localScale() : engine::Vector3(1));
  }
  IsMoveTapHand = true;
  // IsMoveTapHand stays true here with no pulse running; the hands move only after another call on
  // an active screen.
  if (!gameObject().activeInHierarchy()) return;
  for (size_t i = 0; i < _Hands.size(); ++i)
    if (_Hands[i])
      handPulses_.push_back(StartRoutine(MyUIUtils::HandPulse(_Hands[i], handBaseScales_[i], IsMoveTapHand)));
}

}  // namespace Velmora
