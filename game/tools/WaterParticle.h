#pragma once
// WaterParticle: a water effect; it takes its own particle effect when it
// starts. Particle collisions do nothing.
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ParticleEffect;
}

namespace Velmora {

class WaterParticle : public engine::Behaviour {
 public:
  engine::Ref<engine::ParticleEffect> particle;
  /// Collision events of the effect (kept empty).
  std::vector<engine::Vector3> collisionEvents;

  void Start() override;
};

}  // namespace Velmora
