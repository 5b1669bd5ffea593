/*
 * Drives the buttons of a reveal that offers either a new tool or a tool skin. SetTools or
 * SetSkins picks the texts, a fade-in brings the matching buttons, and each accepted choice ends
 * in Next. BeginReveal has to come first, because Next does nothing while revealing_ is false and
 * clears it on the way out. That one flag keeps a late ad callback or a second tap from leaving
 * twice.
 */
#include "game/progression/ToolGetUI.h"

#include "engine/core/WeakCall.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameMaster.h"
#include "game/core/MyCamera.h"
#include "game/core/MySoundManager.h"
#include "game/progression/ButtonGetCoin.h"
#include "game/progression/ButtonGetIt.h"
#include "game/progression/ButtonLoseIt.h"
#include "game/progression/ClearUI.h"
#include "game/progression/NewToolView.h"
#include "game/ui/ScreenHelpers.h"
#include "game/ui/TapToContinue.h"
#include "game/ui/UIManager.h"

namespace Velmora {

using screens::SetActive;

void ToolGetUI::Awake() {
  SetActive(_ButtonGetItTool, false);
  SetActive(_ButtonLoseItTool, false);
  SetActive(_ButtonGetItTool_Free, false);
}

void ToolGetUI::SetTools() {
  GameMaster* gm = GameMaster::Instance();
  if (gm && gm->IsToolAndSkinGaugeMode) SetActive(_ToolMessageForMergeGauge, true);
  SetActive(_SkinMessageForMergeGauge, false);
  SetActive(_SkinsGroup, false);
  SetActive(_ToolsGroup, true);
}

void ToolGetUI::SetSkins(StageType stageType, int skinIndex) {
  GameMaster* gm = GameMaster::Instance();
  if (gm && gm->IsToolAndSkinGaugeMode) SetActive(_SkinMessageForMergeGauge, true);
  SetActive(_ToolMessageForMergeGauge, false);
  SetActive(_ToolsGroup, false);
  SetActive(_SkinsGroup, true);
  // Kept until the ad ends: OnTriggerGetIt unlocks and equips exactly this pair.
  ToolSkinStageType = stageType;
  ToolSkinIndex = skinIndex;
}

namespace {

// `first` fades in now, `second` LoseItDelay later.
engine::Sequence FadeInPair(ButtonGetIt* first, ButtonLoseIt* second) {
  engine::Sequence seq = engine::Sequence::Create();
  if (first) first->FadeIn();
  // Held as a Ref because the callback looks the button up 1.2 seconds later.
  engine::Ref<ButtonLoseIt> lose(second);
  seq.AppendInterval(ToolGetUI::LoseItDelay);
  seq.AppendCallback([lose] {
    if (ButtonLoseIt* b = lose.get()) b->FadeIn();
  });
  return seq;
}

}  // namespace

engine::Sequence ToolGetUI::FadeInButtons() {
  GameMaster* gm = GameMaster::Instance();
  engine::Sequence seq;
  if (gm && gm->UseRewardGetTool) {
    seq = FadeInPair(_ButtonGetItTool.get(), _ButtonLoseItTool.get());
  } else {
    // The free button needs no partner, so the sequence stays empty; it is still created so that
    // SetTarget and the caller get a real one.
    seq = engine::Sequence::Create();
    if (ButtonGetIt* free = _ButtonGetItTool_Free.get()) free->FadeIn();
  }
  seq.SetTarget(this);
  return seq;
}

engine::Sequence ToolGetUI::FadeInSkinButtons() {
  engine::Sequence seq = FadeInPair(_ButtonGetIt.get(), _ButtonLoseIt.get());
  seq.SetTarget(this);
  return seq;
}

void ToolGetUI::Next() {
  if (!revealing_) return;  // the reveal is left once
  revealing_ = false;
  GameMaster* gm = GameMaster::Instance();
  if (gm)
    if (Velmora::MyCamera* cam = gm->MyCamera()) cam->CameraChange();
  UIManager* ui = UIManager::Instance();
  Velmora::NewToolView* view = ui ? ui->NewToolView() : nullptr;
  if (view)
    if (auto* confetti = view->_ConfettiShower.get()) confetti->Stop();
  // The reveal's buttons go with it; the next reveal fades them in again.
  SetActive(_ButtonGetItTool, false);
  SetActive(_ButtonLoseItTool, false);
  SetActive(_ButtonGetItTool_Free, false);
  SetActive(_ButtonGetIt, false);
  SetActive(_ButtonLoseIt, false);
  TapableLoseIt = false;
  Tapable = false;
  gameObject().SetActive(false);
  if (ui) {
    SetActive(ui->_CanvasToolGetBG, false);
    SetActive(ui->_ClearUI, true);
  }
  if (view) view->EnabledUpdate = false;
  // The callback is moved out and the field cleared before the call, so a callback that sets a new
  // one does not have it wiped afterwards. A callback also replaces the clear screen's default
  // steps below.
  std::function<void()> callback = std::move(OnClickContinueCallback);
  OnClickContinueCallback = nullptr;
  if (callback) {
    callback();
  } else if (Velmora::ClearUI* clear = ui ? ui->ClearUI() : nullptr) {
    clear->FadeInButtons();
    SetActive(clear->_ButtonContinue, true);
  }
}

void ToolGetUI::OnTriggerGetItTool() {
  GameMaster* gm = GameMaster::Instance();
  if (!gm) return;
  // The reveal flag is not tested here, because Next tests it when the ad ends.
  gm->ShowRewardVideo(GameMaster::RewardGetTool, engine::WeakCall(this, &ToolGetUI::Next), [] {});
}

void ToolGetUI::OnTriggerLoseItTool() {
  if (!TapableLoseIt) return;
  Next();
}

void ToolGetUI::OnTriggerGetItToolFree() { Next(); }

void ToolGetUI::OnTriggerGetIt() {
  GameMaster* gm = GameMaster::Instance();
  if (!gm) return;
  gm->ShowRewardVideo(GameMaster::RewardGetSkin,
                      engine::WeakCall(this,
                                       [](ToolGetUI& t) {
                                         GameMaster* master = GameMaster::Instance();
                                         // Checked before anything is stored: if the reveal was
                                         // left while the ad ran, the skin is not granted and the
                                         // index stays.
                                         if (!master || !t.revealing_) return;
                                         master->SetEnabledToolSkin(t.ToolSkinStageType, t.ToolSkinIndex, 1);
                                         master->SetSelectToolSkin(t.ToolSkinStageType, t.ToolSkinIndex);
                                         // Taking the skin and letting it go both move the skin
                                         // index on by one.
                                         master->SetSkinIndex(master->GetSkinIndex() + 1);
                                         t.Next();
                                       }),
                      [] {});
}

void ToolGetUI::OnTriggerLoseIt() {
  // Next's own guard comes too late here, since the index moves before Next is called; without
  // testing revealing_ a call outside a reveal could still advance it.
  if (!TapableLoseIt || !revealing_) return;
  if (GameMaster* gm = GameMaster::Instance()) gm->SetSkinIndex(gm->GetSkinIndex() + 1);
  Next();
}

void ToolGetUI::OnClickContinue() {
  if (!Tapable) return;
  MySoundManager::PlayOnce(&MySoundManager::Tap);
  Next();
}

}  // namespace Velmora
