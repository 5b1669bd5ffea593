#include "game/tools/EarHair.h"

#include "engine/core/WeakCall.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameMaster.h"
#include "game/core/GameTypes.h"
#include "game/core/MySoundManager.h"
#include "game/tools/Earpick.h"
#include "game/tools/ToolFx.h"

namespace Velmora {

void EarHair::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(Tags::CutterPick)) return;
  engine::Ref<Earpick> cache;
  if (ToolFx::StepFinished(cache)) return;
  ToolFx::Vibrate(Tidekit::Vibration::VibrationType::ImpactMedium);
  ToolFx::Play(&MySoundManager::Cut);
  GameMaster* gm = ToolFx::Master();
  engine::GameObject* pile = gm ? gm->KePoint() : nullptr;
  if (pile == nullptr) {
    // Nowhere to fly to: the hair still leaves the ear.
    ToolFx::LeaveStage(gameObject());
    gameObject().SetActive(false);
    return;
  }
  transform().SetParent(&pile->transform(), true);
  const engine::Vector3 s = ToolFx::InsideUnitSphere();
  const engine::Vector3 target = pile->transform().position() + engine::Vector3(s.x, 0, s.z);
  auto seq = engine::Sequence::Create();
  seq.Append(engine::tween::Move(transform(), target, 1.0f));
  // Each snip's flight ends with the hair a fifth smaller, so a hair caught
  // again on its way shrinks once more.
  seq.AppendCallback(
      engine::WeakCall(&transform(), [](engine::Transform& t) { t.set_localScale(t.localScale() * 0.8f); }));
  seq.SetTarget(&transform());
}

}  // namespace Velmora
