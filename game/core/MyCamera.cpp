/*
 * Moves the camera between the room and the ear and builds its shake and path tweens. Start
 * records the placed position and rotation, which CameraChange and SteDefaultPositionAndRotation
 * later restore, so it must run before them. The shakes and Move return their sequence to the
 * caller, while StartCameraMove keeps its own.
 */
#include "game/core/MyCamera.h"

#include "engine/core/Log.h"
#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/Ear.h"
#include "game/core/GameMaster.h"
#include "game/core/Stage.h"

namespace Velmora {

void MyCamera::Start() {
  // The pose is kept twice: CameraChange reads the public StartPos pair, and
  // SteDefaultPositionAndRotation the private pair, which the setters can change on its own.
  StartPos = transform().position();
  StartQuaternion = transform().rotation();
  defaultPosition_ = transform().position();
  defaultRotation_ = transform().rotation();
  if (auto* director = playableDirector.get()) director->set_enabled(false);
}

void MyCamera::SetStartPosition() { transform().set_position(EarZoomInStartPosition); }

void MyCamera::StartCameraMove() {
  engine::Transform& t = transform();
  auto seq = engine::Sequence::Create();
  // The joined tweens run alongside the X move, so position and rotation arrive together after
  // EarZoomInTime, and only then does the appended callback run.
  seq.Append(engine::tween::LocalMoveX(t, EarZoomInEndPosition.x, EarZoomInTime))
      .Join(engine::tween::LocalMoveY(t, EarZoomInEndPosition.y, EarZoomInTime))
      .Join(engine::tween::LocalMoveZ(t, EarZoomInEndPosition.z, EarZoomInTime))
      .Join(engine::tween::LocalRotate(t, EarZoomInEndRotation, EarZoomInTime))
      .AppendCallback(engine::WeakCall(this,
                                       [](MyCamera&) {
                                         // The ear is looked up when the flight ends, not when it
                                         // begins, so the earlobe hidden is that of the stage
                                         // current at that moment.
                                         GameMaster* gm = GameMaster::Instance();
                                         Velmora::Stage* stage = gm ? gm->Stage() : nullptr;
                                         Velmora::Ear* ear = stage ? stage->Ear() : nullptr;
                                         if (ear && ear->Earlobe) ear->Earlobe->SetActive(false);
                                       }))
      .SetTarget(&t);
}

void MyCamera::CameraChange() {
  engine::Vector3 p = StartPos;
  GameMaster* gm = GameMaster::Instance();
  // The room view follows the tray sideways only: x comes from the tray if there is one, y and z
  // stay those of StartPos.
  if (engine::GameObject* tray = gm ? gm->Tray() : nullptr) p.x = tray->transform().position().x;
  transform().set_position(p);
  transform().set_rotation(StartQuaternion);
  engine::Log::Info("camerachange");
}

void MyCamera::SteDefaultPositionAndRotation() {
  transform().set_position(defaultPosition_);
  transform().set_rotation(defaultRotation_);
}

engine::Sequence MyCamera::Shake(float duration, float strength, int vibrato, float randomness) {
  auto seq = engine::Sequence::Create();
  seq.Append(engine::tween::ShakePosition(transform(), duration, strength, vibrato, randomness, false, false));
  return seq;
}

engine::Sequence MyCamera::GetShakeSequence() { return Shake(0.25f, 0.125f, 100, 90); }

engine::Sequence MyCamera::GetShakeSequence2() { return Shake(0.5f, 0.5f, 100, 90); }

engine::Sequence MyCamera::GetShakeSequenceKatakuso() { return Shake(0.0625f, 0.03125f, 50, 90); }

engine::Sequence MyCamera::Move(const std::vector<engine::Vector3>& path) {
  auto seq = engine::Sequence::Create();
  engine::PathOptions options;
  options.resolution = 10;
  // The duration equals the number of points, so a path of four points gets a duration of 4, and
  // linear easing adds no slowing at either end.
  seq.Append(engine::tween::LocalPath(transform(), path, static_cast<float>(path.size()), options)
                 .SetEase(engine::Ease::Linear));
  return seq;
}

}  // namespace Velmora
