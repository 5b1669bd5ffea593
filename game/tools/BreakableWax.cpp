/*
 * Turns drill contact into break stages. BreakTrigger locks the lump with NoTrigger, fires the
 * feedback and advances the view; the sequence from ShakeCamera later releases the lock, which
 * sets the pace of repeated hits. _IsGet is the final lock and is not released here.
 */
#include "game/tools/BreakableWax.h"

#include "engine/core/WeakCall.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameMaster.h"
#include "game/core/GameTypes.h"
#include "game/core/MySoundManager.h"
#include "game/tools/Earpick.h"
#include "game/tools/ToolFx.h"

namespace Velmora {

void BreakableWax::BreakTrigger(engine::Collider& other) {
  if (!other.CompareTag(Tags::DrillTool) || NoTrigger || _IsGet) return;
  engine::Ref<Earpick> cache;
  Earpick* earpick = ToolFx::Controller(cache);
  // A missing controller does not block the hit; it only skips the two-frame freeze below.
  if (earpick != nullptr && earpick->getFlag) return;
  // Has to be set before ShakeCamera, whose last callback clears it again.
  NoTrigger = true;
  ShakeCamera();
  ToolFx::Vibrate(Tidekit::Vibration::VibrationType::ImpactHeavy);
  ToolFx::PalyDrill();
  ToolFx::Play(IsGoldOre() ? &MySoundManager::Coin : &MySoundManager::Rock);
  UpdateView();
  if (earpick != nullptr) earpick->FrameStop = 2;
  GameMaster* gm = ToolFx::Master();
  engine::GameObject* tray = gm ? (IsGoldOre() ? gm->CoinsOnTray() : gm->KatakusoOnTray()) : nullptr;
  if (tray != nullptr) tray->SetActive(true);
}

void BreakableWax::ShakeCamera() {
  auto seq = engine::Sequence::Create();
  seq.Append(ToolFx::CameraShake(ToolFx::Shake::Tiny));
  seq.AppendInterval(HitPauseSeconds);
  seq.AppendCallback(engine::WeakCall(this, [](BreakableWax& w) { w.NoTrigger = false; }));
}

void BreakableWax::UpdateView() {
  if (engine::GameObject* debris = _DebrisEffect.get()) {
    // A copy of the template's effect, where the template stands, under the
    // lump (it travels with it).
    engine::GameObject& copy = engine::GameObject::Create(debris->name() + " (Clone)", &transform());
    copy.transform().set_position(debris->transform().position());
    copy.transform().set_rotation(debris->transform().rotation());
    copy.set_layer(debris->layer());
    if (auto* src = debris->GetComponent<engine::ParticleEffect>()) {
      // The settings are copied field by field, so a field not listed here keeps its default in
      // the copy.
      auto& fx = copy.AddComponent<engine::ParticleEffect>(src->kind);
      fx.startColors = src->startColors;
      fx.startSize = src->startSize;
      fx.startSpeed = src->startSpeed;
      fx.burstCount = src->burstCount;
      fx.emissionRate = src->emissionRate;
      fx.duration = src->duration;
      fx.looping = false;
      fx.playOnAwake = false;
      fx.Play();
      engine::Destroy(copy, 3.0f);
    }
  }
  // With three stages, hits one and two show stages 1 and 2; the third raises the index to 3,
  // equal to the size, and the lump leaves. An empty list lets the first hit remove it.
  ++ViewObjectIndex;
  for (auto& stage : _BreakStages)
    if (auto* go = stage.get()) go->SetActive(false);
  if (ViewObjectIndex < static_cast<int>(_BreakStages.size())) {
    if (auto* go = _BreakStages[ViewObjectIndex].get()) go->SetActive(true);
    OnStageShown();
  } else {
    ToolFx::LeaveStage(gameObject());
    _IsGet = true;
    OnGone();
  }
}

}  // namespace Velmora
