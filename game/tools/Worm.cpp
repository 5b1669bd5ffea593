#include "game/tools/Worm.h"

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
  engine::Ref<Worm> self(this);
  engine::tween::DelayedCall(1.0f, [self] {
    if (auto* w = self.get()) w->SpeedChange = true;
  });
}

}  // namespace Velmora
