/*
 * Picks a random animator speed from 0.8 to 1.4, then closes the SpeedChange gate until a delayed
 * call opens it again a second later.
 */
#include "game/tools/Worm.h"

#include "engine/core/WeakCall.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "game/tools/Earpick.h"
#include "game/tools/ToolFx.h"

namespace Velmora {

void Worm::Update() {
  if (NoTrigger || !SpeedChange) return;
  engine::Ref<Earpick> cache;
  if (ToolFx::StepFinished(cache)) return;
  SpeedChange = false;
  if (auto* a = Animator.get()) a->speed = ToolFx::Range(0.8f, 1.4f);
  engine::tween::DelayedCall(1.0f, engine::WeakCall(this, [](Worm& w) { w.SpeedChange = true; }));
}

}  // namespace Velmora
