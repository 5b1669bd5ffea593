/*
 * Drives the spray from trigger contacts with colliders tagged Pimple: entering starts mist and
 * sound, leaving stops them, and staying vibrates. EnabledLine is the opposite of spraying, so the
 * dashed aiming line shows between contacts. Update toggles the contact volume, creeps the dash
 * offset and redraws the line with it.
 */
#include "game/tools/Disinfect.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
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

// ParticleOff deactivates the object, so it has to be active again before Play.
void Disinfect::ParticleOn() {
  if (auto* p = DisinfectParticle.get()) {
    p->gameObject().SetActive(true);
    p->Play();
  }
}

void Disinfect::ParticleOff() {
  if (auto* p = DisinfectParticle.get()) {
    p->Stop();
    p->gameObject().SetActive(false);
  }
}

void Disinfect::EnableLaser() {
  ParticleOn();
  EnabledLine = false;
  ToolFx::Play(&MySoundManager::Hose);
}

void Disinfect::DisableLaser() {
  ParticleOff();
  EnabledLine = true;
  ToolFx::Stop(&MySoundManager::Hose);
}

void Disinfect::UpdateCollider() {
  const bool fired = CycleLaserTimer.Check(engine::Time::deltaTime());
  if (auto* c = _Collider.get()) c->set_enabled(!fired);
}

void Disinfect::UpdateDashLine() {
  GameMaster* gm = ToolFx::Master();
  const bool started = gm != nullptr && gm->StartFlag;
  DashLine::Update(_LineRenderers, _LineBegin.get(), _LineEnd.get(), Move, started && EnabledLine);
}

// Begins in the idle state: no mist, no sound, aiming line allowed.
void Disinfect::Awake() { DisableLaser(); }

void Disinfect::Update() {
  UpdateCollider();
  // At speed 2 a 0.02 s frame adds 0.04, which shifts the dashes by 0.125 × 0.04 = 0.005 units.
  Move = DashLine::Advance(Move, engine::Time::deltaTime(), _MoveSpeed, _MoveDistance);
  UpdateDashLine();
}

// Once the step is finished a new contact no longer starts the spray.
void Disinfect::OnTriggerEnter(engine::Collider& other) {
  engine::Ref<Earpick> cache;
  if (!other.CompareTag(Tags::Pimple) || ToolFx::StepFinished(cache)) return;
  EnableLaser();
}

void Disinfect::OnTriggerStay(engine::Collider& other) {
  engine::Ref<Earpick> cache;
  if (!other.CompareTag(Tags::Pimple) || ToolFx::StepFinished(cache)) return;
  ToolFx::Vibrate(Tidekit::Vibration::VibrationType::ImpactMedium);
}

void Disinfect::OnTriggerExit(engine::Collider& other) {
  engine::Ref<Earpick> cache;
  if (!other.CompareTag(Tags::Pimple) || ToolFx::StepFinished(cache)) return;
  DisableLaser();
}

}  // namespace Velmora
