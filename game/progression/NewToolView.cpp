/*
 * Stages the reveal of a new tool, a coin bonus or a tool skin. The two StartView methods pick a
 * preview, move the camera, hide the other models and prepare the texts or skin, then both hand
 * over to Present, which pops the model in and opens the buttons. The caller's callback continues
 * the flow: it is stored as ToolGetUI's continue handler, or called at once when there is no
 * preview or no ToolGetUI. Once EnabledUpdate is set, Update spins the model and the shine.
 */
#include "game/progression/NewToolView.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/GameMaster.h"
#include "game/core/MySoundManager.h"
#include "game/core/Stage.h"
#include "game/progression/ClearUI.h"
#include "game/progression/ToolGetUI.h"
#include "game/tools/IToolSkin.h"
#include "game/ui/ScreenHelpers.h"
#include "game/ui/UIManager.h"

namespace Velmora {

namespace {

using screens::SetActive;

void PutMainCameraAt(const engine::Vector3& position) {
  if (engine::Camera* cam = engine::Camera::main()) cam->transform().set_position(position);
}

}  // namespace

engine::GameObject* NewToolView::Preview(StageType stageType, bool withCoin) const {
  switch (stageType) {
    case StageType::Cotton: return _CottonSwab.get();
    case StageType::Laser: return _LaserTherapyTool.get();
    case StageType::Cutter: return _EarHairCutter.get();
    case StageType::Drill: return _DrillTool.get();
    case StageType::BugTweezers: return _BugTweezers.get();
    case StageType::Disinfect: return _Disinfect.get();
    // Coin has a model only for StartViewNewTool; StartViewToolSkin passes false, so a Coin
    // request there ends in its callback at once.
    case StageType::Coin: return withCoin ? _CoinTool.get() : nullptr;
    case StageType::Pick:
    case StageType::None: return nullptr;
  }
  return nullptr;
}

void NewToolView::HideAllTool() {
  // Every preview, the tweezers and the spray included: a second reveal in
  // the same scene must not show the first one's model beside its own.
  for (const auto* preview :
       {&_EarHairCutter, &_CottonSwab, &_LaserTherapyTool, &_DrillTool, &_CoinTool, &_BugTweezers, &_Disinfect})
    SetActive(*preview, false);
}

void NewToolView::StartViewNewTool(StageType stageType, std::function<void()> callback) {
  engine::GameObject* preview = Preview(stageType, true);
  if (!preview) {
    // Nothing to reveal: the clear screen goes on at once.
    if (callback) callback();
    return;
  }
  PutMainCameraAt(CameraPos);
  HideAllTool();
  UIManager* ui = UIManager::Instance();
  Velmora::ToolGetUI* toolGet = ui ? ui->ToolGetUI() : nullptr;
  if (stageType == StageType::Coin) {
    if (toolGet) {
      SetActive(toolGet->_TextBonusCoin, true);
      SetActive(toolGet->_TextNewTool, false);
      SetActive(toolGet->_TextUnlocked, false);
    }
    // BonusCoin replaces the stage's clear reward instead of adding to it, and is written before
    // the clear screen is told to update its coin text.
    if (GameMaster* gm = GameMaster::Instance())
      if (Velmora::Stage* s = gm->Stage()) s->StageClearCoin = BonusCoin;
    if (Velmora::ClearUI* clear = ui ? ui->ClearUI() : nullptr) clear->UpdateCoinText();
  } else if (toolGet) {
    SetActive(toolGet->_TextBonusCoin, false);
    SetActive(toolGet->_TextNewTool, true);
    SetActive(toolGet->_TextUnlocked, true);
  }
  // A new tool is shown in skin 0; the same model may have been given another index by an earlier
  // StartViewToolSkin.
  if (auto* skin = preview->GetComponent<IToolSkin>()) skin->SetSkin(0);
  if (toolGet) toolGet->SetTools();
  Present(*preview, std::move(callback), false);
}

void NewToolView::StartViewToolSkin(StageType stageType, int skinIndex, std::function<void()> callback) {
  engine::GameObject* preview = Preview(stageType, false);
  if (!preview) {
    if (callback) callback();
    return;
  }
  PutMainCameraAt(CameraPos);
  HideAllTool();
  if (auto* skin = preview->GetComponent<IToolSkin>()) {
    skin->SetSkin(skinIndex);
    skin->UpdateStop();
  }
  UIManager* ui = UIManager::Instance();
  if (Velmora::ToolGetUI* toolGet = ui ? ui->ToolGetUI() : nullptr) toolGet->SetSkins(stageType, skinIndex);
  Present(*preview, std::move(callback), true);
}

void NewToolView::Present(engine::GameObject& preview, std::function<void()> callback, bool skinButtons) {
  UIManager* ui = UIManager::Instance();
  Velmora::ToolGetUI* toolGet = ui ? ui->ToolGetUI() : nullptr;

  preview.SetActive(true);
  engine::Transform& t = preview.transform();
  // The layout scale is the one the preview had when first revealed.
  bool known = false;
  // The live scale serves only for a preview not yet recorded. If a model recorded at 1 is
  // revealed again while its pop-in has reached 0.4, the target is still 1, not 0.4.
  engine::Vector3 layoutScale = t.localScale();
  for (const auto& [ref, scale] : layoutScales_)
    if (ref.get() == &preview) {
      layoutScale = scale;
      known = true;
    }
  if (!known) layoutScales_.emplace_back(&preview, layoutScale);
  // Must follow the recording above, or 0 would be stored as the layout scale.
  t.set_localScale(engine::Vector3(0));
  SelectedTool = &preview;

  if (ui) {
    ui->SetToolGetBG();
    SetActive(ui->_CanvasToolGetBG, true);
  }
  if (toolGet) {
    toolGet->gameObject().SetActive(true);
    toolGet->BeginReveal();
  }
  if (ui) SetActive(ui->_ClearUI, false);
  gameObject().SetActive(true);

  // Starts on its own, outside a sequence, so the scale can grow while Update turns the model.
  engine::tween::Scale(t, layoutScale, PopDuration).SetEase(engine::Ease::OutBounce);
  if (auto* confetti = _ConfettiShower.get()) confetti->Play();
  MySoundManager::PlayOnce(&MySoundManager::Reveal);
  if (toolGet) {
    if (skinButtons)
      toolGet->FadeInSkinButtons();
    else
      toolGet->FadeInButtons();
    // Both kinds of reveal leave through this one handler, and a new reveal replaces the callback
    // of the one before.
    toolGet->OnClickContinueCallback = std::move(callback);
  } else if (callback) {
    // No buttons to leave the reveal with: go on at once.
    callback();
    return;
  }
  EnabledUpdate = true;
}

void NewToolView::Update() {
  if (!EnabledUpdate) return;
  const float dt = engine::Time::deltaTime();
  // With AngleSpeed at 90 and a frame of 0.02 s, the model turns 1.8 degrees about its own y axis
  // and the shine 0.45 degrees about its z axis.
  if (engine::GameObject* tool = SelectedTool.get())
    tool->transform().Rotate({0, dt * AngleSpeed, 0}, engine::Space::Self);
  if (engine::GameObject* shine = _ShineBG.get())
    shine->transform().Rotate({0, 0, dt * AngleSpeed * 0.25f}, engine::Space::Self);
}

}  // namespace Velmora
