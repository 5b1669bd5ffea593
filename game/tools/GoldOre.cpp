/*
 * Moves the sparkle 0.1 along its local z each time OnStageShown runs and shuts it down in OnGone;
 * without a sparkle both do nothing.
 */
#include "game/tools/GoldOre.h"

#include "engine/core/WeakCall.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Velmora {

void GoldOre::OnStageShown() {
  if (auto* k = _Kirakira.get()) {
    engine::Transform& t = k->transform();
    t.set_localPosition(t.localPosition() + engine::Vector3(0, 0, KirakiraStep));
  }
}

void GoldOre::OnGone() {
  auto* k = _Kirakira.get();
  if (k == nullptr) return;
  k->Stop();
  // Bound to the sparkle's own object, not to the ore.
  engine::tween::DelayedCall(KirakiraHideSeconds,
                             engine::WeakCall(&k->gameObject(), [](engine::GameObject& go) { go.SetActive(false); }));
}

}  // namespace Velmora
