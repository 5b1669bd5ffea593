#pragma once
// A triangle mesh collider (the ear canal's wall). The mesh is used as a
// surface, not as a solid: rays hit either side of a triangle (from inside a
// tube as well as from outside), and a shape overlaps it where it touches a
// triangle. It suits static scenery; a Rigidbody that is simulated ignores
// its mesh colliders. Changing the mesh (or bumping its version) rebuilds the
// collider at the next step.
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshCollider final : public Collider {
 public:
  MeshCollider() : Collider(ColliderShape::Mesh) {}
  MeshPtr sharedMesh;
};

}  // namespace engine
