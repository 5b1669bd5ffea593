/*
 * Turns tool contacts with a wart into a burn, a hurt or a cut. OnTriggerEnter picks the reaction
 * from the other collider's tag and drops the contact when the step is finished or NoTrigger is
 * set. Burn, Hurt and Cut raise NoTrigger at once, and a tween sequence lowers it when it ends, so
 * one reaction plays out before the next contact counts. Burns use up IboPoint, while wrong tools
 * use up HitPoint and move the material along its ladder.
 */
#include "game/tools/EndParts.h"

#include "engine/core/WeakCall.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameMaster.h"
#include "game/core/GameTypes.h"
#include "game/core/MySoundManager.h"
#include "game/core/MyTemplateManager.h"
#include "game/tools/Earpick.h"
#include "game/tools/ToolFx.h"

namespace Velmora {

using Tidekit::Vibration::VibrationType;

namespace {
constexpr float kShakeLockSeconds = 1.0f;
}

void EndParts::Start() {
  if (auto* b = blood_ef.get()) b->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
  if (auto* s = _SmokeLaser.get()) s->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
  // Only HitPoint takes the scene's value; IboPoint keeps its 3, so _HitPoint changes the patience
  // but not the number of burns.
  IboHitPoint.SetHitPoint(_HitPoint);
}

// Plays the given shake, then a pause, then the unlock. With a 0.25 s shake the wart ignores
// contacts for 1.25 s.
void EndParts::Shake(engine::Sequence shake) {
  NoTrigger = true;
  auto seq = engine::Sequence::Create();
  seq.Append(shake);
  seq.AppendInterval(kShakeLockSeconds);
  seq.AppendCallback(engine::WeakCall(this, [](EndParts& e) { e.NoTrigger = false; }));
}

void EndParts::ShakeCamera() { Shake(ToolFx::CameraShake(ToolFx::Shake::Short)); }

void EndParts::ShakeCamera2() { Shake(ToolFx::CameraShake(ToolFx::Shake::Strong)); }

// The renderer's shared material is itself the record of the current step: Next looks it up in the
// ladders, so a material that is on neither ladder stops the progress.
void EndParts::ChangeMaterial() {
  auto* renderer = _MeshRenderer.get();
  if (renderer == nullptr) return;
  renderer->set_sharedMaterial(_IboMaterialChanger.Next(renderer->sharedMaterial()));
}

void EndParts::OnTriggerEnter(engine::Collider& other) {
  engine::Ref<Earpick> cache;
  if (ToolFx::StepFinished(cache) || NoTrigger) return;
  // The laser is tested before _IsGold because gold warts burn too. For the cutter gold means just
  // a coin sound, and the remaining tools do nothing to it.
  if (other.CompareTag(Tags::LaserPick)) {
    Burn();
  } else if (other.CompareTag(Tags::IboCutter)) {
    if (_IsGold) {
      ToolFx::Play(&MySoundManager::Coin);
      return;
    }
    Cut();
  } else if (_IsGold) {
    return;
  } else if (other.CompareTag(Tags::Earpick)) {
    Hurt(1, false);
  } else if (other.CompareTag(Tags::IboCotton)) {
    Hurt(1, true);
  } else if (other.CompareTag(Tags::IboTweezers)) {
    Hurt(2, true);
  }
}

void EndParts::Hurt(int damage, bool withSound) {
  if (withSound) {
    ToolFx::Vibrate(VibrationType::ImpactHeavy);
    ToolFx::Play(&MySoundManager::Hit);
  }
  ShakeCamera();
  ChangeMaterial();
  // From 3 points, single damage fails on the third hurt (2, 1, 0) and the tweezers on the second
  // (1, -1), which is why IsZero tests for zero or less.
  if (damage >= 2)
    IboHitPoint.DamageTweezers();
  else
    IboHitPoint.Damage();
  if (!IboHitPoint.IsZero()) return;
  if (auto* b = blood_ef.get()) b->Play();
  if (withSound) ToolFx::Play(&MySoundManager::Gore);
  if (GameMaster* gm = ToolFx::Master()) gm->GameFaild();
}

// Fails the stage without asking IsZero, so the points left don't matter. The two ChangeMaterial
// calls move the wart up to two steps along its ladder.
void EndParts::Cut() {
  ShakeCamera2();
  ChangeMaterial();
  IboHitPoint.Damage();
  ToolFx::VibrateRepeated(VibrationType::ImpactHeavy, 5, 0.125f);
  if (auto* b = blood_ef.get()) {
    b->transform().set_localScale(b->transform().localScale() * 2.0f);
    b->Play();
  }
  ToolFx::Play(&MySoundManager::Gore);
  if (GameMaster* gm = ToolFx::Master()) gm->GameFaild();
  ChangeMaterial();
}

void EndParts::Burn() {
  IboHitPoint.Cure();
  ToolFx::Vibrate(VibrationType::ImpactMedium);
  engine::Transform& t = transform();
  const engine::Vector3 position = t.position();
  const engine::Vector3 up = t.up();
  // Read after Cure: IboPoint goes 3, 2, 1, 0, so the third burn is the one that removes the wart.
  const bool gone = IboHitPoint.IsCured();
  // The sink is a world move: the wart may sit under a stage object that is
  // not at the origin, where a local target would make it jump.
  if (gone) ToolFx::LeaveStage(gameObject());  // counted out at once
  NoTrigger = true;

  auto seq = engine::Sequence::Create();
  seq.AppendCallback(engine::WeakCall(this, [](EndParts& e) {
    e.NoTrigger = true;
    if (auto* s = e._SmokeLaser.get()) s->Play();
  }));
  if (_IsGold) {
    GameMaster* gm = ToolFx::Master();
    if (engine::GameObject* coins = gm ? gm->CoinsOnTray() : nullptr) coins->SetActive(true);
    seq.JoinCallback(engine::WeakCall(this, [](EndParts& e) {
      MyTemplateManager* templates = MyTemplateManager::IsInstantiated() ? MyTemplateManager::Instance() : nullptr;
      if (templates != nullptr) {
        engine::Transform& wart = e.transform();
        if (engine::GameObject* fx =
                MyTemplateManager::Create(templates->CoinEffectTemplate, wart.position(), wart.rotation())) {
          fx->transform().set_localEulerAngles({-25, 180, 0});
          if (auto* p = fx->GetComponent<engine::ParticleEffect>()) p->Play();
        }
      }
      ToolFx::Play(&MySoundManager::Coin);
    }));
  }
  if (gone) {
    // The sound comes 0.36 s into the 0.6 s sink. Its callback captures nothing, so it doesn't
    // depend on the wart.
    seq.JoinCallback([] { engine::tween::DelayedCall(0.36f, [] { ToolFx::Play(&MySoundManager::Earwax); }); });
    seq.Append(engine::tween::Move(t, position - 0.25f * up, 0.6f).SetEase(engine::Ease::Linear));
    seq.Join(engine::tween::Scale(t, 0.0f, 0.6f).SetEase(engine::Ease::Linear));
  } else {
    // Each of the first two burns takes a tenth off the current scale: 1, 0.9, 0.81. The 0.3 s
    // tween also sets how long the wart stays locked.
    const engine::Vector3 s = t.localScale() * 0.9f;
    seq.Append(engine::tween::Move(t, position - 0.0625f * up, 0.3f));
    seq.Join(engine::tween::Scale(t, s, 0.3f));
  }
  seq.AppendCallback(engine::WeakCall(this, [](EndParts& e) {
    e.NoTrigger = false;
    if (auto* s = e._SmokeLaser.get()) s->Stop();
  }));
  seq.SetTarget(&t);
}

}  // namespace Velmora
