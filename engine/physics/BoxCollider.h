#pragma once
// A box around `center`, turned with the transform, each side scaled by the
// matching component of the lossy scale.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box) {}
  Vector3 size{1};  ///< full edge lengths, local
};

}  // namespace engine
