/*
 * Cures a pimple by spray contacts. Start chooses the visible look, and OnTriggerEnter builds one
 * tween sequence per accepted contact, with NoTrigger raised until it ends. Ripe kinds skip the
 * counter and leave at once, while the others count PimplePoint down.
 */
#include "game/tools/Pimple.h"

#include "engine/core/WeakCall.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameTypes.h"
#include "game/core/MySoundManager.h"
#include "game/tools/Earpick.h"
#include "game/tools/ToolFx.h"

namespace Velmora {

void Pimple::Start() {
  // Sets HitPoint only; the cure counts PimplePoint, which stays at 2.
  PimpleHitPoint.SetHitPoint(_HitPoint);
  for (auto& look : Umis)
    if (auto* go = look.get()) go->SetActive(false);
  // Kinds that are not ripe share look 0: UmiType 1 shows Umis[0], UmiType 3 shows Umis[3]. A list
  // too short for the index shows nothing.
  const int shown = IsRipe() ? UmiType : 0;
  if (shown < static_cast<int>(Umis.size()))
    if (auto* go = Umis[shown].get()) go->SetActive(true);
}

void Pimple::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(Tags::Disinfect) || NoTrigger) return;
  engine::Ref<Earpick> cache;
  if (ToolFx::StepFinished(cache)) return;
  engine::Transform& t = transform();
  auto seq = engine::Sequence::Create();
  auto lock = engine::WeakCall(this, [](Pimple& p) { p.NoTrigger = true; });
  NoTrigger = true;
  seq.AppendCallback(lock);
  if (IsRipe()) {
    ToolFx::Vibrate(Tidekit::Vibration::VibrationType::ImpactMedium);
    ToolFx::LeaveStage(gameObject());
    seq.Append(engine::tween::Scale(t, 0.0f, 0.25f));
  } else {
    PimpleHitPoint.Cure();
    ToolFx::Vibrate(Tidekit::Vibration::VibrationType::ImpactMedium);
    ToolFx::Play(&MySoundManager::Fizzy);
    // World moves: the pimple may sit under a stage object off the origin.
    const engine::Vector3 position = t.position();
    const engine::Vector3 up = t.up();
    // The first contact takes PimplePoint from 2 to 1, so the pimple sinks 0.0625 and shrinks to
    // 0.9 of its scale; the second reaches 0 and it sinks away.
    if (PimpleHitPoint.IsCured()) {
      ToolFx::LeaveStage(gameObject());
      seq.Append(engine::tween::Move(t, position - 0.25f * up, 0.6f).SetEase(engine::Ease::Linear));
      seq.Join(engine::tween::Scale(t, 0.0f, 0.6f).SetEase(engine::Ease::Linear));
    } else {
      seq.Append(engine::tween::Move(t, position - 0.0625f * up, 0.3f));
      seq.Join(engine::tween::Scale(t, t.localScale() * 0.9f, 0.3f));
    }
  }
  seq.AppendCallback(engine::WeakCall(this, [](Pimple& p) { p.NoTrigger = false; }));
  seq.SetTarget(&t);
}

}  // namespace Velmora
