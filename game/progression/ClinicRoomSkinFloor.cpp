/*
 * Drives the camera of the room view while that view is open, and swaps the game's own screens out
 * and back in around it. Show puts the camera on the stored default pose and sets two flags; each
 * frame Update then lets EnableInput gate the dragging and EnableUpdate gate the automatic swing.
 * Tweens and this per-frame code write the same transform, so StopCamera belongs before
 * LookAtObject, and StartCamera brings the camera back and sets the flags again when it arrives.
 */
#include "game/progression/ClinicRoomSkinFloor.h"

#include "engine/app/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/WeakCall.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/ClinicRoom.h"
#include "game/core/GameMaster.h"
#include "game/core/Human.h"
#include "game/core/MyCamera.h"
#include "game/progression/ClinicRoomSkinObject.h"
#include "game/progression/SkinSettingUI.h"
#include "game/ui/LevelUI.h"
#include "game/ui/StartButton.h"
#include "game/ui/UIManager.h"

namespace Velmora {

namespace {

// Each screen is looked up on its own and skipped when absent, so a missing one does not keep the
// others from switching.
void ShowGameScreens(bool show) {
  if (ClinicRoom* room = ClinicRoom::Instance()) show ? room->Show() : room->Hide();
  GameMaster* gm = GameMaster::Instance();
  if (Velmora::Human* human = gm ? gm->Human() : nullptr) show ? human->Show() : human->Hide();
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  if (StartButton* start = ui->StartButton()) show ? start->Show() : start->Hide();
  if (SkinSettingUI* skins = ui->SkinSettingUI()) show ? skins->Show() : skins->Hide();
  if (LevelUI* level = ui->LevelUI()) show ? level->Show() : level->Hide();
}

}  // namespace

engine::Transform* ClinicRoomSkinFloor::Camera() const { return _Camera.get(); }

// With the limits at -25 and 25 the band runs from 25 to 335: 30 is inside it, 340 (the same as
// -20) is not.
bool ClinicRoomSkinFloor::IsForbiddenYaw(float yaw) const {
  return yaw > _RotationAngleMax && yaw < _RotationAngleMin + 360.0f;
}

void ClinicRoomSkinFloor::InitializeSetting() {
  if (IsInitializeSetting) return;
  // Set even when there is no marker; the defaults then stay at the origin with no rotation.
  IsInitializeSetting = true;
  if (engine::Transform* marker = _CameraPosition.get()) {
    DefaultCameraPosition = marker->position();
    DefaultCameraRotation = marker->rotation();
  }
}

void ClinicRoomSkinFloor::Show() {
  // The view can open while the scene starts, before the game master's own
  // InitializeSetting: the defaults must be there first.
  InitializeSetting();
  if (engine::Transform* camera = Camera()) {
    engine::tween::Kill(*camera);
    camera->set_position(DefaultCameraPosition);
    camera->set_rotation(DefaultCameraRotation);
  }
  ShowGameScreens(false);
  gameObject().SetActive(true);
  EnableUpdate = true;
  EnableInput = true;
  DragStartPos2D = engine::Vector2(0);
}

void ClinicRoomSkinFloor::Hide() {
  EnableUpdate = false;
  EnableInput = false;
  gameObject().SetActive(false);
  ShowGameScreens(true);
  // A tween still running would go on moving the camera after the view has closed, so it is ended
  // before MyCamera is called.
  if (engine::Transform* camera = Camera()) engine::tween::Kill(*camera);
  GameMaster* gm = GameMaster::Instance();
  if (Velmora::MyCamera* myCamera = gm ? gm->MyCamera() : nullptr) myCamera->SteDefaultPositionAndRotation();
}

// Clears the flags only; a camera tween already under way runs on.
void ClinicRoomSkinFloor::StopCamera() {
  EnableUpdate = false;
  EnableInput = false;
}

void ClinicRoomSkinFloor::StartCamera() {
  engine::Transform* camera = Camera();
  if (!camera) {
    EnableUpdate = EnableInput = true;
    return;
  }
  const engine::Vector3 euler = camera->localEulerAngles();
  float yaw = euler.y;
  // A yaw above 180 stands for a negative angle, so 340 and 300 both become -20, while 30 becomes
  // 20. A yaw from 0 to 25 is kept.
  if (yaw > _RotationAngleMax) yaw = yaw > 180.0f ? _RotationAngleMin + 5.0f : _RotationAngleMax - 5.0f;
  auto seq = engine::Sequence::Create();
  seq.Append(engine::tween::Move(*camera, DefaultCameraPosition, CameraMoveDuration))
      .Join(engine::tween::LocalRotate(*camera, {euler.x, yaw, euler.z}, CameraMoveDuration))
      .AppendCallback(engine::WeakCall(this, [](ClinicRoomSkinFloor& floor) {
        // Set on arrival, since the swing would otherwise write the rotation while the tween does.
        floor.EnableUpdate = true;
        floor.EnableInput = true;
        floor.DragStartPos2D = engine::Vector2(0);
      }));
}

engine::Sequence ClinicRoomSkinFloor::LookAtObject(ClinicRoomSkinObject& target) {
  auto seq = engine::Sequence::Create();
  engine::Transform* camera = Camera();
  if (!camera) return seq;
  const engine::Vector3 lookAt = target.PositionCameraLookAt().position();
  const engine::Vector3 from = camera->position();
  // _LerpPosition is the share of the distance that remains: at 0.25 a camera 8 units away stops 2
  // units from the point, and at 1 it stays put. The end lies on the same line of sight, so the
  // direction taken from the start still holds there.
  const engine::Vector3 to = lookAt + (from - lookAt) * engine::math::Clamp01(target._LerpPosition);
  const engine::Vector3 direction = lookAt - from;
  seq.Append(engine::tween::Move(*camera, to, CameraMoveDuration));
  // A camera already on the point has no direction to look in and keeps its rotation.
  if (engine::math::SqrMagnitude(direction) > 1e-8f)
    seq.Join(engine::tween::RotateQuaternion(*camera, engine::math::LookRotation(direction), CameraMoveDuration));
  return seq;
}

void ClinicRoomSkinFloor::Update() {
  engine::Transform* camera = Camera();
  if (!camera) return;
  // Input goes first, so a touch stops the swing within the same frame.
  if (EnableInput) UpdateInput(*camera);
  if (EnableUpdate) UpdateSwing(*camera);
}

void ClinicRoomSkinFloor::UpdateInput(engine::Transform& camera) {
  if (engine::Input::GetPointerDown()) {
    EnableUpdate = false;
    const engine::Vector3 p = engine::Input::pointerPosition();
    DragStartPos2D = {p.x, p.y};
  }
  if (engine::Input::GetPointer()) {
    EnableUpdate = false;
    const engine::Vector3 p = engine::Input::pointerPosition();
    const engine::Vector2 current{p.x, p.y};
    // A press already held when the view opens has no start point; taking the current one makes
    // its first step zero instead of a jump.
    if (DragStartPos2D == engine::Vector2(0)) DragStartPos2D = current;
    const float dx = current.x - DragStartPos2D.x;
    DragStartPos2D = current;
    const float width = static_cast<float>(engine::Screen::width());
    if (dx != 0.0f && width > 0.0f) {
      const engine::Vector3 euler = camera.localEulerAngles();
      // On a screen 1000 wide, a move of 100 to the right takes off 3 degrees; from yaw 1 that
      // gives -2, wrapped to 358 to suit the band test. A step that would land in the band is
      // dropped whole.
      const float yaw = engine::math::Repeat360(euler.y - DragDegreesPerScreen * dx / width);
      if (!IsForbiddenYaw(yaw)) camera.set_localEulerAngles({euler.x, yaw, euler.z});
    }
  }
  if (engine::Input::GetPointerUp()) {
    EnableUpdate = true;
    DragStartPos2D = engine::Vector2(0);
  }
}

void ClinicRoomSkinFloor::UpdateSwing(engine::Transform& camera) {
  const engine::Vector3 euler = camera.localEulerAngles();
  if (IsForbiddenYaw(euler.y)) RotationAngleSpeed = -RotationAngleSpeed;
  const engine::Vector3 def = engine::math::EulerAngles(DefaultCameraRotation);
  const float dt = engine::Time::deltaTime();
  float dPitch = def.x - euler.x;
  // Takes the short way round zero: from 350 to 10 the gap of -340 becomes 20. A frame of 0.02 s
  // then closes 2 % of the gap.
  if (dPitch < -180.0f) dPitch += 360.0f;
  const float pitch = euler.x + dPitch * dt;
  const float yaw = euler.y + RotationAngleSpeed * dt;
  const float roll = euler.z + (def.z - euler.z) * dt;
  camera.set_localEulerAngles({pitch, yaw, roll});
}

}  // namespace Velmora
