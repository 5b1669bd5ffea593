#pragma once
// A sphere around `center`. Its radius scales with the largest component of
// the transform's lossy scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}
  float radius = 0.5f;
};

}  // namespace engine
