#pragma once
// MeshBuilder: the procedural meshes the scene is made of. Every mesh has
// unit normals and UVs, triangles clockwise seen from the front (the
// engine's left-handed convention, see Mesh.h), so that for a triangle
// (a, b, c) cross(b - a, c - a) points out of the front face. Solids are
// closed (every edge shared by exactly two triangles) with normals pointing
// away from their centre. Round solids stand on the y axis, centred on the
// origin.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

struct MeshBuilder {
  /// UV sphere; `segments` around (>= 3), `rings` pole to pole (>= 2).
  [[nodiscard]] static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  /// Capsule along y: `height` is the full height, caps included (at least
  /// 2 × radius; a smaller height gives a sphere).
  [[nodiscard]] static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                                     int capRings = 8);
  /// Closed cylinder along y, `height` tall, with flat caps.
  [[nodiscard]] static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  /// Closed cone along y: base disc at -height/2, apex at +height/2.
  [[nodiscard]] static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
  /// Box of `size`, centred, with flat faces (24 vertices).
  [[nodiscard]] static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1));
  /// One-sided disc in the xz plane facing +y (an open sheet: floors, shadows).
  [[nodiscard]] static std::shared_ptr<Mesh> Disc(float radius = 0.5f, int segments = 24);
  /// One-sided quad in the xy plane facing -z (towards a default camera).
  [[nodiscard]] static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
  /// Torus about y: `majorRadius` to the tube's centre, `minorRadius` thick.
  [[nodiscard]] static std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.15f,
                                                   int majorSegments = 32, int minorSegments = 16);
  /// Tube along `path` (at least two distinct points), open at both ends.
  /// `radii` gives the radius at each path point (one value: all points).
  /// With `inward` the normals and front faces point into the tube, so it
  /// is seen from inside (the ear canal); otherwise outward (a hose).
  [[nodiscard]] static std::shared_ptr<Mesh> Tube(const std::vector<Vector3>& path, const std::vector<float>& radii,
                                                  int sides = 24, bool inward = true);

  /// Recomputes smooth vertex normals from the triangles (area weighted).
  static void RecalculateNormals(Mesh& mesh);
};

/// MeshCache: the shapes of MeshBuilder, built once per set of parameters
/// and shared read-only by everything that draws or collides with them, so
/// a scene that is built again (every stage load) builds no mesh twice.
/// Parameters are matched exactly (bit for bit). The run's cache lives in
/// its RenderWorld (MeshCache::Current()). It holds at most `kMaxEntries`
/// meshes: when full it lets go of the meshes nobody else holds, and past
/// that a request gets a fresh mesh that is not kept.
class MeshCache {
 public:
  static constexpr size_t kMaxEntries = 512;

  MeshCache() = default;
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  [[nodiscard]] MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  [[nodiscard]] MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
  [[nodiscard]] MeshPtr Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  [[nodiscard]] MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
  [[nodiscard]] MeshPtr Box(const Vector3& size = Vector3(1));
  [[nodiscard]] MeshPtr Disc(float radius = 0.5f, int segments = 24);
  [[nodiscard]] MeshPtr Quad(float width = 1.0f, float height = 1.0f);
  [[nodiscard]] MeshPtr Torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int majorSegments = 32,
                              int minorSegments = 16);

  /// Meshes held now.
  [[nodiscard]] size_t size() const { return meshes_.size(); }
  /// Lets go of every mesh (the ones in use stay alive with their users).
  void Clear() { meshes_.clear(); }

  /// The current engine's cache.
  [[nodiscard]] static MeshCache& Current();

 private:
  enum class Shape : uint8_t { Sphere, Capsule, Cylinder, Cone, Box, Disc, Quad, Torus };
  struct Key {
    Shape shape;
    uint32_t a, b, c;  // float parameters, as bits
    int i, j;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  template <class Make>
  MeshPtr Lookup(const Key& key, Make&& make);
  static Key MakeKey(Shape shape, float a, float b, float c, int i, int j);

  std::unordered_map<Key, MeshPtr, KeyHash> meshes_;
};

}  // namespace engine
