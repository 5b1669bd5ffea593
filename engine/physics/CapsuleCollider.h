#pragma once
// A capsule around `center` along a local axis: a cylinder of `radius` with a
// half-sphere on each end, `height` long from tip to tip. The height scales
// with the lossy scale along the axis, the radius with the larger of the
// other two components. A height below twice the radius makes a sphere.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(ColliderShape::Capsule) {}
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  ///< local axis: 0 x, 1 y, 2 z
};

}  // namespace engine
