/*
 * Switches the laser between aiming and firing as its beam enters and leaves warts. EnableLaser
 * and DisableLaser flip the beam, sparks, sound and dashed line together, so the line is wanted
 * only while the beam is off. They act on the entries for the current SkinIndex. Update keeps
 * renewing the contact and moves the dashes.
 */
#include "game/tools/LaserTherapyTool.h"

#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameMaster.h"
#include "game/core/GameTypes.h"
#include "game/core/MySoundManager.h"
#include "game/tools/DashLine.h"
#include "game/tools/Earpick.h"
#include "game/tools/ToolFx.h"

namespace Velmora {

engine::CapsuleCollider* LaserTherapyTool::CurrentCollider() const { return PerSkin(_Colliders); }

void LaserTherapyTool::LaserOn() {
  // Only x and y are switched between 0 and 1; z is carried over, so the beam keeps its length.
  if (engine::GameObject* view = PerSkin(_LaserViews)) {
    const engine::Vector3 s = view->transform().localScale();
    view->transform().set_localScale({1, 1, s.z});
  }
}

void LaserTherapyTool::LaserOff() {
  if (engine::GameObject* view = PerSkin(_LaserViews)) {
    const engine::Vector3 s = view->transform().localScale();
    view->transform().set_localScale({0, 0, s.z});
  }
}

void LaserTherapyTool::LaserParticleOn() {
  if (engine::ParticleEffect* p = PerSkin(_ParticleSystems)) {
    // LaserParticleOff leaves the object inactive, so it has to be activated before Play.
    p->gameObject().SetActive(true);
    p->Play();
  }
}

void LaserTherapyTool::LaserParticleOff() {
  if (engine::ParticleEffect* p = PerSkin(_ParticleSystems)) {
    p->Stop();
    p->gameObject().SetActive(false);
  }
}

void LaserTherapyTool::EnableLaser() {
  LaserOn();
  LaserParticleOn();
  EnabledLine = false;
  ToolFx::Play(&MySoundManager::Laser);
}

void LaserTherapyTool::DisableLaser() {
  LaserParticleOff();
  LaserOff();
  EnabledLine = true;
  ToolFx::Stop(&MySoundManager::Laser);
}

// The base call already reaches DisableLaser through SetSkin and AfterSetSkin; the second call
// repeats the same off state.
void LaserTherapyTool::NextSkin() {
  ToolBehaviour::NextSkin();
  DisableLaser();
}

void LaserTherapyTool::Start() { DisableLaser(); }

void LaserTherapyTool::Update() {
  const float dt = engine::Time::deltaTime();
  // Switching the collider off and on again is what makes a resting beam enter the wart anew and
  // burn it again. The timer is checked only when the current skin has a collider.
  if (engine::CapsuleCollider* beam = CurrentCollider()) beam->set_enabled(!CycleLaserTimer.Check(dt));
  Move = DashLine::Advance(Move, dt, _MoveSpeed, _MoveDistance);
  GameMaster* gm = ToolFx::Master();
  const bool started = gm != nullptr && gm->StartFlag;
  // Without a game master, or before StartFlag is set, the flag passed here is false whatever
  // EnabledLine says.
  DashLine::Update(_LineRenderers, _LineBegin.get(), _LineEnd.get(), Move, started && EnabledLine);
}

void LaserTherapyTool::OnTriggerEnter(engine::Collider& other) {
  engine::Ref<Earpick> cache;
  if (!other.CompareTag(Tags::Ibo) || ToolFx::StepFinished(cache)) return;
  EnableLaser();
}

void LaserTherapyTool::OnTriggerStay(engine::Collider& other) {
  engine::Ref<Earpick> cache;
  if (!other.CompareTag(Tags::Ibo) || ToolFx::StepFinished(cache)) return;
  ToolFx::Vibrate(Tidekit::Vibration::VibrationType::ImpactMedium);
}

void LaserTherapyTool::OnTriggerExit(engine::Collider& other) {
  engine::Ref<Earpick> cache;
  if (!other.CompareTag(Tags::Ibo) || ToolFx::StepFinished(cache)) return;
  DisableLaser();
}

}  // namespace Velmora
