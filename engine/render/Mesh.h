#pragma once
// Triangle mesh data shared by renderers and mesh colliders. Meshes are
// procedural (see MeshBuilder) and shared by pointer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace engine {

struct Mesh {
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;   ///< one per vertex, unit length
  std::vector<Vector2> uvs;       ///< one per vertex, or empty
  std::vector<uint32_t> indices;  ///< three per triangle, clockwise seen from the front (left-handed)
  /// Bumped whenever the data changes, so backends re-upload.
  uint64_t version = 1;

  [[nodiscard]] size_t triangleCount() const { return indices.size() / 3; }
  [[nodiscard]] Bounds bounds() const;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
