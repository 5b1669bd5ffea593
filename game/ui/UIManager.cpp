/*
 * Hands out the screens' references and switches the ones that change together at scene start, on
 * a fail and for a reveal. The accessors only read the Refs, while the other methods change which
 * objects are active. No record is kept of the screen on show; the objects' own active flags are
 * the state.
 */
#include "game/ui/UIManager.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/progression/ClearUI.h"
#include "game/progression/ClinicRoomSkinFloorUI.h"
#include "game/progression/CoinUI.h"
#include "game/progression/MyUIUtils.h"
#include "game/progression/NewSkinView.h"
#include "game/progression/NewToolView.h"
#include "game/progression/RoomItemUpgradeUI.h"
#include "game/progression/RouletPanel.h"
#include "game/progression/SkinGetUI.h"
#include "game/progression/SkinSettingUI.h"
#include "game/progression/SkinUpgradeUI.h"
#include "game/progression/ToolGetUI.h"
#include "game/progression/VipCustomerUI.h"
#include "game/ui/LevelUI.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/RetryUI.h"
#include "game/ui/ScreenHelpers.h"
#include "game/ui/SkipUI.h"
#include "game/ui/StageProgressUI.h"
#include "game/ui/StartButton.h"
#include "game/ui/TutorialFinger.h"

namespace Velmora {

// The accessors read the Ref afresh on each call, so a caller tests the result before use, as
// StartButton::OnClickStart does with the room screen.
Velmora::ClearUI* UIManager::ClearUI() const { return _ClearUI.get(); }
Velmora::RetryUI* UIManager::RetryUI() const { return _RetryUI.get(); }
Velmora::CoinUI* UIManager::CoinUI() const { return _CoinUI.get(); }
Velmora::StartButton* UIManager::StartButton() const { return _StartButton.get(); }
Velmora::StageProgressUI* UIManager::StageProgressUI() const { return _StageProgressUI.get(); }
Velmora::SkipUI* UIManager::SkipUI() const { return _SkipUI.get(); }
Velmora::NewToolView* UIManager::NewToolView() const { return _NewToolView.get(); }
Velmora::NewSkinView* UIManager::NewSkinView() const { return _NewSkinView.get(); }
Velmora::TutorialFinger* UIManager::TutorialFinger() const { return _TutorialFinger.get(); }
Velmora::ToolGetUI* UIManager::ToolGetUI() const { return _ToolGetUI.get(); }
// Apart from ToolGetBG and SkinGetBG below: the two backdrop setters leave this canvas as it is.
engine::GameObject* UIManager::CanvasToolGetBG() const { return _CanvasToolGetBG.get(); }
Velmora::SkinGetUI* UIManager::SkinGetUI() const { return _SkinGetUI.get(); }
Velmora::VipCustomerUI* UIManager::VipCustomerUI() const { return _VipCustomerUI.get(); }
Velmora::SkinUpgradeUI* UIManager::SkinUpgradeUI() const { return _SkinUpgradeUI.get(); }
Velmora::RoomItemUpgradeUI* UIManager::RoomItemUpgradeUI() const { return _RoomItemUpgradeUI.get(); }
engine::GameObject* UIManager::ToolGetBG() const { return _ToolGetBG.get(); }
engine::GameObject* UIManager::SkinGetBG() const { return _SkinGetBG.get(); }
Velmora::LevelUI* UIManager::LevelUI() const { return _LevelUI.get(); }
Velmora::SkinSettingUI* UIManager::SkinSettingUI() const { return _SkinSettingUI.get(); }
Velmora::ClinicRoomSkinFloorUI* UIManager::ClinicRoomSkinFloorUI() const { return _ClinicRoomSkinFloorUI.get(); }
Velmora::RouletPanel* UIManager::RouletPanel() const { return _RouletPanel.get(); }
Velmora::LoadingUI* UIManager::LoadingUI() const { return _LoadingUI.get(); }

void UIManager::Start() {
  screens::SetActive(_ClearUI, false);
  screens::SetActive(_RetryUI, false);
  // Inside the class the bare name StageProgressUI finds the accessor, so the type needs its
  // Velmora:: prefix.
  if (Velmora::StageProgressUI* progress = StageProgressUI()) progress->Hide();
}

void UIManager::OnRetryUI() {
  if (Velmora::StageProgressUI* progress = StageProgressUI()) progress->Hide();
  // Tested apart from the progress display, so either screen may be absent without stopping the
  // other's change.
  if (Velmora::RetryUI* retry = RetryUI()) {
    // Start left this screen off, so it has to be on before the fade or the icon would fade in
    // unseen.
    retry->gameObject().SetActive(true);
    retry->FadeInIcon();
  }
}

// Writes both flags each time, so the result does not depend on which backdrop was on before.
void UIManager::SetToolGetBG() {
  screens::SetActive(_ToolGetBG, true);
  screens::SetActive(_SkinGetBG, false);
}

void UIManager::SetSkinGetBG() {
  screens::SetActive(_ToolGetBG, false);
  screens::SetActive(_SkinGetBG, true);
}

}  // namespace Velmora
