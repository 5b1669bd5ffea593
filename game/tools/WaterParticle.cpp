/*
 * Looks up the particle effect and empties the event list at start.
 */
#include "game/tools/WaterParticle.h"

#include "engine/render/ParticleEffect.h"

namespace Velmora {

void WaterParticle::Start() {
  particle = GetComponent<engine::ParticleEffect>();
  collisionEvents.clear();
}

}  // namespace Velmora
