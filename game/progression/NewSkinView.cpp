/*
 * Stages the reveal of a single room item: StartView moves the main camera, leaves one preview
 * active, opens the screen and pops the preview in, after which a sparkle plays. EnabledUpdate
 * lets Update turn the shine from StartView until Hide, which closes the same screen and
 * background and switches the camera. With no preview for the item, control goes straight to
 * GameMaster::ShowStart and the view is not opened.
 */
#include "game/progression/NewSkinView.h"

#include "engine/core/Time.h"
#include "engine/core/WeakCall.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameMaster.h"
#include "game/core/MyCamera.h"
#include "game/core/MySoundManager.h"
#include "game/progression/SkinGetUI.h"
#include "game/ui/ScreenHelpers.h"
#include "game/ui/UIManager.h"

namespace Velmora {

namespace {

using screens::SetActive;

constexpr float kSkinPopDelay = 0.25f;
constexpr float kSkinPopDuration = 0.5f;

}  // namespace

engine::GameObject* NewSkinView::Preview(ClinicRoomSkin skin) const {
  switch (skin) {
    case ClinicRoomSkin::Chair: return _Chair.get();
    case ClinicRoomSkin::Clock: return _Clock.get();
    case ClinicRoomSkin::Curtain: return _Curtain.get();
    case ClinicRoomSkin::Desk: return _Desk.get();
    case ClinicRoomSkin::Locker: return _Locker.get();
    case ClinicRoomSkin::MedicalTrolley: return _MedicalTrolley.get();
    case ClinicRoomSkin::MovablePC: return _MovablePC.get();
    case ClinicRoomSkin::PC: return _PC.get();
    case ClinicRoomSkin::Trash: return _Trash.get();
    case ClinicRoomSkin::None: return nullptr;
  }
  return nullptr;
}

void NewSkinView::StartView(ClinicRoomSkin skin) {
  engine::GameObject* preview = Preview(skin);
  if (!preview) {
    // Nothing to reveal: straight on to the start screen.
    if (GameMaster* gm = GameMaster::Instance()) gm->ShowStart();
    return;
  }
  if (engine::Camera* cam = engine::Camera::main()) cam->transform().set_position(CameraPos);
  UIManager* ui = UIManager::Instance();
  Velmora::SkinGetUI* screen = ui ? ui->SkinGetUI() : nullptr;
  // An earlier reveal may have left another preview active, and Hide doesn't switch previews off
  // itself, so the rest are cleared here.
  for (ClinicRoomSkin other : kAllClinicRoomSkins)
    if (other != skin) SetActive(Preview(other), false);
  if (screen) {
    screen->gameObject().SetActive(true);
    screen->ClinicRoomSkin = skin;
  }
  preview->SetActive(true);
  SelectedSkin = preview;
  MySoundManager::PlayOnce(&MySoundManager::Reveal);
  gameObject().SetActive(true);
  EnabledUpdate = true;
  if (screen) screen->FadeInButtons();

  engine::Transform& t = preview->transform();
  engine::Vector3 layoutScale = t.localScale();
  // With a target of 0 the pop-in would grow from 0 to 0 and the preview would stay invisible, so
  // 1 stands in.
  if (layoutScale == engine::Vector3(0)) layoutScale = engine::Vector3(1);
  t.set_localScale(engine::Vector3(0));
  if (ui) {
    ui->SetSkinGetBG();
    SetActive(ui->_CanvasToolGetBG, true);
  }
  engine::Sequence seq = engine::Sequence::Create();
  seq.AppendInterval(kSkinPopDelay);
  seq.Append(engine::tween::Scale(t, layoutScale, kSkinPopDuration).SetEase(engine::Ease::OutBounce));
  // Runs 0.75 s into the sequence, after the 0.25 s delay and the 0.5 s pop; the weak call covers
  // a view destroyed before then.
  seq.AppendCallback(engine::WeakCall(this, [](NewSkinView& v) {
    if (auto* sparkle = v._Kirakira.get()) {
      sparkle->gameObject().SetActive(true);
      sparkle->Play();
    }
  }));
  seq.SetTarget(this);
}

void NewSkinView::Hide() {
  if (GameMaster* gm = GameMaster::Instance())
    if (Velmora::MyCamera* cam = gm->MyCamera()) cam->CameraChange();
  if (UIManager* ui = UIManager::Instance()) {
    SetActive(ui->_SkinGetUI, false);
    SetActive(ui->_CanvasToolGetBG, false);
  }
  gameObject().SetActive(false);
  EnabledUpdate = false;
}

void NewSkinView::Update() {
  if (!EnabledUpdate) return;
  // At the default AngleSpeed of 90 this is 22.5 degrees a second, a full turn in 16 s, whatever
  // the frame rate.
  if (engine::GameObject* shine = _ShineBG.get())
    shine->transform().Rotate({0, 0, engine::Time::deltaTime() * AngleSpeed * 0.25f}, engine::Space::Self);
}

}  // namespace Velmora
