/*
 * Runs a screen where a tool is picked and then dressed in one of its skins. Opening it hides the
 * clinic and the start-screen widgets and selects the swab; each tool button goes through
 * SelectTool, which stores the real tool, its display model and the stage type. SelectSkinButton
 * and SetSkin read those three, so a selection has to come before either of them. Ownership and
 * the equipped index are kept by the game master, and the skin buttons are redrawn from it. A tap
 * on a locked skin ends in an ad offer or a short hint.
 */
#include "game/progression/SkinSettingUI.h"

#include "engine/core/WeakCall.h"
#include "engine/physics/CapsuleCollider.h"  // LaserTherapyTool.h uses it inline
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ClinicRoom.h"
#include "game/core/GameMaster.h"
#include "game/core/Human.h"
#include "game/progression/ButtonSelectTool.h"
#include "game/progression/ButtonSkin.h"
#include "game/progression/ClinicRoomSkinFloorUI.h"
#include "game/progression/MyUIUtils.h"
#include "game/progression/RoomItemUpgradeUI.h"
#include "game/progression/RoomRewardedAd.h"
#include "game/progression/SkinSettingObject.h"
#include "game/tools/BugTweezers.h"
#include "game/tools/CottonSwab.h"
#include "game/tools/Disinfect.h"
#include "game/tools/DrillTool.h"
#include "game/tools/EarHairCutter.h"
#include "game/tools/Earpick.h"
#include "game/tools/LaserTherapyTool.h"
#include "game/ui/LevelUI.h"
#include "game/ui/StartButton.h"
#include "game/ui/UIManager.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

namespace {

using screens::SetActive;

/// The tool controller's tool of a stage type.
Velmora::IToolSkin* RealTool(StageType stageType) {
  GameMaster* gm = GameMaster::Instance();
  Earpick* earpick = gm ? gm->EarPick() : nullptr;
  if (!earpick) return nullptr;
  switch (stageType) {
    case StageType::Cotton: return earpick->CottonSwab.get();
    case StageType::Laser: return earpick->LaserTherapyTool.get();
    case StageType::Cutter: return earpick->EarHairCutter.get();
    case StageType::Drill: return earpick->DrillTool.get();
    case StageType::BugTweezers: return earpick->BugTweezers.get();
    case StageType::Disinfect: return earpick->Disinfect.get();
    case StageType::Pick:
    case StageType::None:
    case StageType::Coin: return nullptr;
  }
  return nullptr;
}

void ShowClinic(bool show) {
  if (ClinicRoom* room = ClinicRoom::Instance()) show ? room->Show() : room->Hide();
  GameMaster* gm = GameMaster::Instance();
  if (Velmora::Human* human = gm ? gm->Human() : nullptr) show ? human->Show() : human->Hide();
}

}  // namespace

// The bound is strict, so the level named in the entry still hides the button: the cutter's entry
// holds 2, so level 2 gives false and level 3 gives true. A type without an entry, such as Pick,
// gives false unless develop mode is on.
bool SkinSettingUI::IsToolButtonShown(StageType stageType, int level, bool developMode) {
  if (developMode) return true;
  for (const ToolEntry& entry : ToolEntries)
    if (entry.stageType == stageType) return level > entry.shownAboveLevel;
  return false;
}

ButtonSelectTool* SkinSettingUI::ToolButton(StageType stageType) const {
  switch (stageType) {
    case StageType::Cotton: return _ButtonSelectToolCotton.get();
    case StageType::Laser: return _ButtonSelectToolLeaser.get();
    case StageType::Cutter: return _ButtonSelectToolCutter.get();
    case StageType::Drill: return _ButtonSelectToolDrill.get();
    case StageType::BugTweezers: return _ButtonSelectToolTweezers.get();
    case StageType::Disinfect: return _ButtonSelectToolDisinfect.get();
    case StageType::Pick:
    case StageType::None:
    case StageType::Coin: return nullptr;
  }
  return nullptr;
}

bool SkinSettingUI::IsOpen() const {
  engine::GameObject* panel = _Panel.get();
  return panel && panel->activeInHierarchy();
}

void SkinSettingUI::Show() {
  GameMaster* gm = GameMaster::Instance();
  if (!gm || gm->IsFirstStage()) return;
  if (engine::Button* open = _ButtonOpen.get()) MyUIUtils::SetRightSidePosition(open->transform());
  gameObject().SetActive(true);
  ShowButtonOpen();
}

void SkinSettingUI::Hide() {
  gameObject().SetActive(false);
  HideButtonOpen();
}

void SkinSettingUI::ShowPanel() { SetActive(_Panel, true); }
void SkinSettingUI::HidePanel() { SetActive(_Panel, false); }

void SkinSettingUI::ShowButtonOpen() {
  if (engine::Button* open = _ButtonOpen.get()) open->gameObject().SetActive(true);
}

void SkinSettingUI::HideButtonOpen() {
  if (engine::Button* open = _ButtonOpen.get()) open->gameObject().SetActive(false);
}

void SkinSettingUI::UnSelectAll() {
  for (const ToolEntry& entry : ToolEntries)
    if (ButtonSelectTool* button = ToolButton(entry.stageType)) button->UnSelect();
}

void SkinSettingUI::HideAllModel() {
  if (SkinSettingObject* models = _SkinSettingObject.get()) models->HideAllModel();
}

void SkinSettingUI::OpenSkinSetting() {
  ShowClinic(false);
  if (SkinSettingObject* models = _SkinSettingObject.get()) models->Show();
  SetActive(_SkinSettingUIBG, true);
  SelectToolCotton();
  HideButtonOpen();
  ShowPanel();
  if (UIManager* ui = UIManager::Instance()) {
    if (LevelUI* level = ui->LevelUI()) level->Hide();
    if (StartButton* start = ui->StartButton()) start->Hide();
    if (RoomItemUpgradeUI* items = ui->RoomItemUpgradeUI()) items->Hide();
    if (ClinicRoomSkinFloorUI* floors = ui->ClinicRoomSkinFloorUI()) floors->Hide();
  }
  GameMaster* gm = GameMaster::Instance();
  // Without a game master the level counts as 1, which shows only the swab. Each button is set
  // either on or off here, so the row follows the level at each opening: at level 18 the tweezers
  // (17) show and the sanitizer (25) does not.
  const int level = gm ? gm->Level() : 1;
  const bool develop = gm && gm->IsDevelopMode();
  for (const ToolEntry& entry : ToolEntries)
    if (ButtonSelectTool* button = ToolButton(entry.stageType))
      button->gameObject().SetActive(IsToolButtonShown(entry.stageType, level, develop));
}

void SkinSettingUI::CloseSkinSetting() {
  ShowClinic(true);
  if (SkinSettingObject* models = _SkinSettingObject.get()) models->Hide();
  SetActive(_SkinSettingUIBG, false);
  HidePanel();
  ShowButtonOpen();
  GameMaster* gm = GameMaster::Instance();
  if (!gm || gm->StartFlag) return;
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  if (LevelUI* level = ui->LevelUI()) level->Show();
  if (StartButton* start = ui->StartButton()) start->Show();
  // Opening hid both the floor list and the item list, but just the one for the current mode comes
  // back. The else belongs to the mode test, so a missing floor list does not bring up the item
  // list.
  if (gm->UseRoomSkinViewMode) {
    if (ClinicRoomSkinFloorUI* floors = ui->ClinicRoomSkinFloorUI()) floors->Show();
  } else if (RoomItemUpgradeUI* items = ui->RoomItemUpgradeUI()) {
    items->Show();
  }
}

void SkinSettingUI::SelectToolCotton() { SelectTool(StageType::Cotton, "Swab"); }
void SkinSettingUI::SelectToolCutter() { SelectTool(StageType::Cutter, "Cutter"); }
void SkinSettingUI::SelectToolLeaser() { SelectTool(StageType::Laser, "Laser"); }
void SkinSettingUI::SelectToolDrill() { SelectTool(StageType::Drill, "Drill"); }
void SkinSettingUI::SelectToolTweezers() { SelectTool(StageType::BugTweezers, "Tweezers"); }
void SkinSettingUI::SelectToolDisinfect() { SelectTool(StageType::Disinfect, "Sanitizer"); }

// The two tool references and SelectedStageType are set before SelectSkinButton runs, because it
// takes the skin count, the owned marks and the saved index from them. Either reference may be
// null; the steps that need it are then skipped or use the other one.
void SkinSettingUI::SelectTool(StageType stageType, std::string_view name) {
  SkinSettingObject* models = _SkinSettingObject.get();
  IToolSkin = RealTool(stageType);
  IToolSkinModel = models ? models->Model(stageType) : nullptr;
  if (Velmora::IToolSkin* model = IToolSkinModel.get()) model->UpdateStop();
  SelectedStageType = stageType;
  UnSelectAll();
  ButtonSelectTool* button = ToolButton(stageType);
  if (button) button->Select();
  if (models) models->ShowModel(stageType);
  SelectSkinButton();
  if (button) SetImageIcon(*button);
  if (engine::Text* label = _TextToolName.get()) label->text = std::string(name);
}

// Hiding the whole row first drops buttons left from a tool with more skins; SetSkin later refuses
// a button that is not active.
void SkinSettingUI::SelectSkinButton() {
  for (auto& button : _ButtonSkins)
    if (ButtonSkin* b = button.get()) b->Hide();
  // The real tool's skin list decides; the model carries the same skins.
  Velmora::IToolSkin* tool = IToolSkin.get();
  if (!tool) tool = IToolSkinModel.get();
  if (!tool) return;
  GameMaster* gm = GameMaster::Instance();
  // The smaller of the two lists bounds the loop: 5 skins on 9 buttons give indices 0 to 4, and 12
  // skins on 9 buttons give 0 to 8.
  const int count =
      std::min(static_cast<int>(tool->GetSkinGameObjests().size()), static_cast<int>(_ButtonSkins.size()));
  for (int k = 0; k < count; ++k) {
    ButtonSkin* b = _ButtonSkins[static_cast<size_t>(k)].get();
    if (!b) continue;
    b->Show();
    // The same buttons serve all the tools, so each one shown is first set back to unselected and
    // locked, which clears what the last tool left on it.
    b->UnSelect();
    b->Lock();
    // Skin 0 counts as owned without asking the game master; the others need a stored value of
    // exactly 1.
    if (k == 0 || (gm && gm->GetEnabledToolSkin(SelectedStageType, k) == 1)) b->Unlock();
  }
  int equipped = gm ? gm->GetSelectToolSkin(SelectedStageType) : 0;
  if (equipped < 0 || equipped >= count) equipped = 0;  // a saved index past the list shows the first skin
  if (count > 0)
    if (ButtonSkin* b = _ButtonSkins[static_cast<size_t>(equipped)].get()) b->Select();
  if (Velmora::IToolSkin* model = IToolSkinModel.get()) model->SetSkin(equipped);
}

void SkinSettingUI::SetImageIcon(ButtonSelectTool& buttonSelectTool) {
  const auto& icons = buttonSelectTool._ImageIcons;
  // Icons and buttons pair up by index and the shorter list ends the loop, so a button past the
  // last icon keeps the picture it had.
  for (size_t k = 0; k < icons.size() && k < _ButtonSkins.size(); ++k)
    if (ButtonSkin* b = _ButtonSkins[k].get()) b->SetIcon(icons[k]);
}

void SkinSettingUI::SetSkin(int index) {
  if (index < 0 || index >= static_cast<int>(_ButtonSkins.size())) return;
  ButtonSkin* button = _ButtonSkins[static_cast<size_t>(index)].get();
  if (!button || !button->gameObject().activeSelf()) return;
  GameMaster* gm = GameMaster::Instance();
  if (!button->IsLocked()) {
    for (auto& other : _ButtonSkins)
      if (ButtonSkin* b = other.get()) b->UnSelect();
    button->Select();
    Velmora::IToolSkin* tool = IToolSkin.get();
    if (tool) tool->SetSkin(index);
    if (Velmora::IToolSkin* model = IToolSkinModel.get()) model->SetSkin(index);
    // The choice is saved under the stage type the real tool reports; the selected type is used
    // when there is no real tool.
    if (gm) gm->SetSelectToolSkin(tool ? tool->GetStageType() : SelectedStageType, index);
    return;
  }
  if (gm && gm->UseRewardUnlockToolSkin) {
    UnlockByReward(index);
    return;
  }
  // Not for sale: it comes from the clear screen's skin gauge. Say so.
  button->Nudge();
  ShowLockedHint();
}

void SkinSettingUI::ShowLockedHint() {
  engine::GameObject* hint = _LockedHint.get();
  if (!hint) return;
  hint->SetActive(true);
  // A running timer is stopped first so it cannot cut the new hint short: taps at 0 and 1.0
  // seconds hide the hint at 2.6, not at 1.6.
  lockedHintTimer_.Kill();
  engine::Ref<engine::GameObject> ref(hint);
  lockedHintTimer_ = engine::tween::DelayedCall(
      LockedHintSeconds,
      [ref] {
        if (engine::GameObject* h = ref.get()) h->SetActive(false);
      },
      engine::TimeMode::Scaled);
}

void SkinSettingUI::UnlockByReward(int index) {
  // Copied now, since another tool may be selected by the time the ad ends.
  const StageType stageType = SelectedStageType;
  auto equip = engine::WeakCall(this, [stageType, index](SkinSettingUI& screen) {
    if (screen.SelectedStageType != stageType) return;
    // Redraws the locks from the ownership just stored, so SetSkin finds the button unlocked and
    // equips the skin; without this the button would still be locked and the call would lead back
    // to the ad offer.
    screen.SelectSkinButton();
    screen.SetSkin(index);
  });
  RoomRewardedAd::Show(
      GameMaster::RewardUnlockToolSkin,
      [equip, stageType, index] {
        if (GameMaster* gm = GameMaster::Instance()) gm->SetEnabledToolSkin(stageType, index, 1);
        // Owned either way; equipped when the screen still shows that tool.
        equip();
      },
      [] {});
}

}  // namespace Velmora
