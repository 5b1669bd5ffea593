/*
 * Builds procedural shapes vertex by vertex and keeps finished ones in a cache keyed by shape and
 * parameters. Solids of revolution describe their outline as profile points for Revolve; box,
 * disc, quad, torus and tube place their own vertices. Triangles go through AddTriangle, which
 * picks the winding from the vertex normals, so vertices and normals have to be in the mesh before
 * its triangles. The MeshCache shape methods turn their arguments into a key and run the matching
 * builder only when Lookup finds no entry.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cstring>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"

namespace engine {
namespace {

// Grows the three vertex arrays together, so one index is valid in all of them. The normal is
// normalized here, so callers may pass any length.
uint32_t AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
  m.vertices.push_back(p);
  m.normals.push_back(math::Normalized(n));
  m.uvs.push_back(uv);
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Adds a triangle whose front faces the way its vertex normals point
// (clockwise seen from the front: cross(b - a, c - a) is the front normal).
// Zero-area triangles (at poles and apexes) are left out.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  const Vector3& pa = m.vertices[a];
  Vector3 face = glm::cross(m.vertices[b] - pa, m.vertices[c] - pa);
  // The dot product is the square of twice the area, so the limit drops triangles whose doubled
  // area is under 1e-7 square units.
  if (glm::dot(face, face) < 1e-14f) return;
  Vector3 along = m.normals[a] + m.normals[b] + m.normals[c];
  // Swapping two corners reverses the winding, so callers may pass corners in either order and
  // flip a surface by flipping its normals.
  if (glm::dot(face, along) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// One ring of a surface of revolution about y: radius, height and the
// normal's (radial, up) parts.
struct ProfilePoint {
  float r, y, nr, ny;
};

// Revolves `profile` (top to bottom) about y. Bands between rings at the
// same place (a sharp edge: the same ring twice with two normals) get no
// triangles.
void Revolve(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
  // Indices start after whatever the mesh already holds, so a profile can be appended to existing
  // geometry.
  const uint32_t base = static_cast<uint32_t>(m.vertices.size());
  // The first column is repeated at the end with u = 1, otherwise the last segment would run the
  // texture backwards to u = 0. The modulo below gives both columns the same angle, so their
  // positions match exactly.
  const int cols = segments + 1;
  for (size_t k = 0; k < profile.size(); ++k) {
    const ProfilePoint& p = profile[k];
    // v follows the ring number, not the height: a cylinder's six rings get 1, 0.8, 0.6, 0.4, 0.2
    // and 0.
    float v = profile.size() > 1 ? 1.0f - static_cast<float>(k) / static_cast<float>(profile.size() - 1) : 0.0f;
    for (int s = 0; s <= segments; ++s) {
      float phi = 2 * math::kPi * static_cast<float>(s % segments) / static_cast<float>(segments);
      float c = std::cos(phi), sn = std::sin(phi);
      AddVertex(m, {p.r * c, p.y, p.r * sn}, {p.nr * c, p.ny, p.nr * sn},
                {static_cast<float>(s) / static_cast<float>(segments), v});
    }
  }
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    // Exact comparison is enough because a doubled ring is written from the same values.
    if (profile[k].r == profile[k + 1].r && profile[k].y == profile[k + 1].y) continue;
    for (int s = 0; s < segments; ++s) {
      // a and b are neighbours on ring k, c and d lie below them on the next ring. With 24
      // segments (25 columns), k = 1 and s = 2 give 27, 28, 52 and 53. Where a ring has radius 0,
      // one of the two triangles collapses and AddTriangle drops it.
      uint32_t a = base + static_cast<uint32_t>(k * cols + s), b = a + 1;
      uint32_t c = a + static_cast<uint32_t>(cols), d = c + 1;
      AddTriangle(m, a, b, c);
      AddTriangle(m, b, d, c);
    }
  }
}

std::shared_ptr<Mesh> NewMesh(const char* name) {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  return m;
}

}  // namespace

// Samples a half circle from the top pole to the bottom one. A sphere's normal is its position
// divided by the radius, so the same sine and cosine serve both. Counts that are too small are
// raised, not rejected.
std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  auto m = NewMesh("Sphere");
  std::vector<ProfilePoint> profile;
  for (int k = 0; k <= rings; ++k) {
    float theta = math::kPi * static_cast<float>(k) / static_cast<float>(rings);
    float s = std::sin(theta), c = std::cos(theta);
    profile.push_back({radius * s, radius * c, s, c});
  }
  // The sine of a rounded pi is not exactly 0; without this the bottom pole would be a tiny open
  // ring.
  profile.front().r = profile.back().r = 0;  // exact poles
  Revolve(*m, profile, segments);
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int segments, int capRings) {
  segments = std::max(3, segments);
  capRings = std::max(1, capRings);
  // Half the length of the straight middle: radius 0.5 and height 2 give 0.5, so the equators sit
  // at y = ±0.5 and the poles at ±1. A height up to twice the radius gives 0.
  float half = std::max(0.0f, height * 0.5f - radius);
  auto m = NewMesh("Capsule");
  std::vector<ProfilePoint> profile;
  // Top cap from the pole to the equator, then the bottom cap; the two
  // equator rings make the straight middle.
  for (int k = 0; k <= capRings; ++k) {
    float theta = 0.5f * math::kPi * static_cast<float>(k) / static_cast<float>(capRings);
    profile.push_back({radius * std::sin(theta), half + radius * std::cos(theta), std::sin(theta), std::cos(theta)});
  }
  for (int k = 0; k <= capRings; ++k) {
    float theta = 0.5f * math::kPi + 0.5f * math::kPi * static_cast<float>(k) / static_cast<float>(capRings);
    profile.push_back({radius * std::sin(theta), -half + radius * std::cos(theta), std::sin(theta), std::cos(theta)});
  }
  profile.front().r = profile.back().r = 0;
  // Index capRings + 1 is the first ring of the bottom cap. With 8 cap rings, the top cap fills 0
  // to 8 and entry 9 repeats entry 8 once the middle is gone.
  if (half == 0) profile.erase(profile.begin() + capRings + 1);  // no middle: one equator
  Revolve(*m, profile, segments);
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  float h = height * 0.5f;
  auto m = NewMesh("Cylinder");
  // Each rim appears twice, once with the cap's normal and once with the wall's, which keeps the
  // edge sharp. The rings of radius 0 turn the caps into fans.
  Revolve(*m,
          {{0, h, 0, 1}, {radius, h, 0, 1}, {radius, h, 1, 0}, {radius, -h, 1, 0}, {radius, -h, 0, -1}, {0, -h, 0, -1}},
          segments);
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int segments) {
  segments = std::max(3, segments);
  float h = height * 0.5f;
  float len = std::sqrt(radius * radius + height * height);
  // The wall runs out by radius while it drops by height, so its normal is (height, radius) / len:
  // radius 3 and height 4 give (0.8, 0.6). A cone with no size falls back to a horizontal normal
  // instead of dividing by zero.
  float nr = len > 0 ? height / len : 1, ny = len > 0 ? radius / len : 0;
  auto m = NewMesh("Cone");
  Revolve(*m, {{0, h, nr, ny}, {radius, -h, nr, ny}, {radius, -h, 0, -1}, {0, -h, 0, -1}}, segments);
  return m;
}

// Each face gets four vertices of its own, since a shared corner could hold only one normal and
// the edges would shade as if rounded.
std::shared_ptr<Mesh> MeshBuilder::Box(const Vector3& size) {
  auto m = NewMesh("Box");
  Vector3 h = size * 0.5f;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& n : normals) {
    // Two axes across the face.
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    Vector3 v = glm::cross(n, u);
    uint32_t first = static_cast<uint32_t>(m->vertices.size());
    const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Vector2& c : corners) {
      // The bracket is a corner of the cube from -1 to 1, scaled by the half size. For size (2, 4,
      // 6), normal +x and corner (-1, -1), it is (1, -1, -1), which becomes (1, -2, -3).
      Vector3 p = (n + u * c.x + v * c.y) * h;
      AddVertex(*m, p, n, {(c.x + 1) * 0.5f, (c.y + 1) * 0.5f});
    }
    AddTriangle(*m, first, first + 1, first + 2);
    AddTriangle(*m, first, first + 2, first + 3);
  }
  return m;
}

// The UVs are a flat projection of the disc rather than wrapped around it, so the rim needs no
// repeated seam vertex.
std::shared_ptr<Mesh> MeshBuilder::Disc(float radius, int segments) {
  segments = std::max(3, segments);
  auto m = NewMesh("Disc");
  uint32_t centre = AddVertex(*m, {0, 0, 0}, {0, 1, 0}, {0.5f, 0.5f});
  for (int s = 0; s < segments; ++s) {
    float phi = 2 * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
    AddVertex(*m, {radius * std::cos(phi), 0, radius * std::sin(phi)}, {0, 1, 0},
              {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
  }
  // The modulo closes the fan: with 24 segments the last triangle joins rim vertices 24 and 1.
  for (int s = 0; s < segments; ++s)
    AddTriangle(*m, centre, centre + 1 + static_cast<uint32_t>(s),
                centre + 1 + static_cast<uint32_t>((s + 1) % segments));
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Quad(float width, float height) {
  auto m = NewMesh("Quad");
  float w = width * 0.5f, h = height * 0.5f;
  AddVertex(*m, {-w, -h, 0}, {0, 0, -1}, {0, 0});
  AddVertex(*m, {-w, h, 0}, {0, 0, -1}, {0, 1});
  AddVertex(*m, {w, h, 0}, {0, 0, -1}, {1, 1});
  AddVertex(*m, {w, -h, 0}, {0, 0, -1}, {1, 0});
  // For a unit quad, cross((0, 1, 0), (1, 1, 0)) is (0, 0, -1), which agrees with the normals, so
  // AddTriangle keeps this order.
  AddTriangle(*m, 0, 1, 2);
  AddTriangle(*m, 0, 2, 3);
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
  majorSegments = std::max(3, majorSegments);
  minorSegments = std::max(3, minorSegments);
  auto m = NewMesh("Torus");
  const int cols = minorSegments + 1;
  // Both directions repeat their first line of vertices for the UV seam, so the default 32 by 16
  // torus has 33 × 17 = 561 vertices.
  for (int i = 0; i <= majorSegments; ++i) {
    float u = 2 * math::kPi * static_cast<float>(i % majorSegments) / static_cast<float>(majorSegments);
    Vector3 out(std::cos(u), 0, std::sin(u));
    for (int j = 0; j <= minorSegments; ++j) {
      float v = 2 * math::kPi * static_cast<float>(j % minorSegments) / static_cast<float>(minorSegments);
      // The normal turns from the outward direction towards +y; stepping along it by minorRadius
      // from the tube's centre circle gives the surface point.
      Vector3 n = out * std::cos(v) + Vector3(0, std::sin(v), 0);
      AddVertex(*m, out * majorRadius + n * minorRadius, n,
                {static_cast<float>(i) / static_cast<float>(majorSegments),
                 static_cast<float>(j) / static_cast<float>(minorSegments)});
    }
  }
  for (int i = 0; i < majorSegments; ++i)
    for (int j = 0; j < minorSegments; ++j) {
      uint32_t a = static_cast<uint32_t>(i * cols + j), b = a + 1;
      uint32_t c = a + static_cast<uint32_t>(cols), d = c + 1;
      AddTriangle(*m, a, b, c);
      AddTriangle(*m, b, d, c);
    }
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Tube(const std::vector<Vector3>& path, const std::vector<float>& radii, int sides,
                                        bool inward) {
  sides = std::max(3, sides);
  auto m = NewMesh("Tube");
  // Drop repeated points; keep each point's radius.
  std::vector<Vector3> pts;
  std::vector<float> rs;
  for (size_t i = 0; i < path.size(); ++i) {
    // The radius is looked up by path index, so dropping a repeated point does not shift the later
    // ones. A short list repeats its last value, an empty one means 0.5.
    float r = radii.empty() ? 0.5f : radii[std::min(i, radii.size() - 1)];
    if (!pts.empty() && glm::length(path[i] - pts.back()) < 1e-6f) continue;
    pts.push_back(path[i]);
    rs.push_back(r);
  }
  // The result is then an empty mesh, not null.
  if (pts.size() < 2) {
    Log::Warning("MeshBuilder::Tube needs at least two distinct path points");
    return m;
  }
  const size_t n = pts.size();
  std::vector<float> along(n, 0.0f);
  // Distance walked so far, used for v and the slope: steps of 3 and 4 give 0, 3, 7, so v is 0,
  // 3/7 and 1.
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
  // Frames carried along the path (parallel transport), so the rings do not twist.
  Vector3 t0 = glm::normalize(pts[1] - pts[0]);
  // The helper axis must not be nearly parallel to the first tangent, or the cross product would
  // shrink towards zero and give no usable normal.
  Vector3 helper = std::fabs(t0.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
  Vector3 normal = glm::normalize(glm::cross(helper, t0));
  const float sign = inward ? -1.0f : 1.0f;
  for (size_t i = 0; i < n; ++i) {
    // Inner points take the direction between both neighbours, which tilts the ring to share the
    // bend; the ends use their single segment.
    size_t prev = i == 0 ? 0 : i - 1, next = i + 1 < n ? i + 1 : n - 1;
    Vector3 tangent = glm::normalize(pts[next] - pts[prev]);
    // Removes the part of the previous normal that lies along the new tangent, which turns it as
    // little as possible. If almost nothing remains, the path has turned onto the old normal and
    // the frame restarts from the helper.
    normal = normal - tangent * glm::dot(normal, tangent);
    if (glm::length(normal) < 1e-5f) normal = glm::cross(helper, tangent);
    normal = glm::normalize(normal);
    Vector3 binormal = glm::cross(tangent, normal);
    // A widening tube's wall leans back: tilt the normal by the slope.
    float span = along[next] - along[prev];
    // Radii 0.5 and 0.7 one unit apart give a slope of 0.2, so the outward normal leans back by
    // 0.2 of the tangent before it is normalized.
    float slope = span > 0 ? (rs[next] - rs[prev]) / span : 0.0f;
    for (int s = 0; s <= sides; ++s) {
      float phi = 2 * math::kPi * static_cast<float>(s % sides) / static_cast<float>(sides);
      Vector3 radial = normal * std::cos(phi) + binormal * std::sin(phi);
      Vector3 wallNormal = math::Normalized(radial - tangent * slope);
      // Only the normal changes sign for an inward tube; AddTriangle then turns the faces to
      // match.
      AddVertex(*m, pts[i] + radial * rs[i], wallNormal * sign,
                {static_cast<float>(s) / static_cast<float>(sides), along.back() > 0 ? along[i] / along.back() : 0});
    }
  }
  const uint32_t cols = static_cast<uint32_t>(sides + 1);
  for (uint32_t i = 0; i + 1 < n; ++i)
    for (uint32_t s = 0; s < static_cast<uint32_t>(sides); ++s) {
      uint32_t a = i * cols + s, b = a + 1, c = a + cols, d = c + 1;
      AddTriangle(*m, a, b, c);
      AddTriangle(*m, b, d, c);
    }
  return m;
}

// Smooths only across vertices that triangles share by index, so a box with separate corners per
// face keeps its flat look. Vertices without triangles, or whose face normals cancel out, get +y.
void MeshBuilder::RecalculateNormals(Mesh& mesh) {
  std::vector<Vector3> acc(mesh.vertices.size(), Vector3(0));
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    Vector3 face = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    acc[a] += face, acc[b] += face, acc[c] += face;  // length is twice the area: area weighted
  }
  mesh.normals.resize(mesh.vertices.size());
  for (size_t i = 0; i < acc.size(); ++i)
    mesh.normals[i] = glm::length(acc[i]) > 0 ? glm::normalize(acc[i]) : Vector3(0, 1, 0);
  ++mesh.version;
}

}  // namespace engine

// ---- MeshCache ----

namespace engine {

MeshCache& MeshCache::Current() { return RenderWorld::Current().meshes(); }

namespace {
// A float's bits (std::bit_cast, which the wasm build's libc++ 14 lacks).
uint32_t MeshKeyBits(float v) {
  // Comparing bits makes 0.0 and -0.0 different keys, and lets a NaN match itself.
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}
}  // namespace

MeshCache::Key MeshCache::MakeKey(Shape shape, float a, float b, float c, int i, int j) {
  return {shape, MeshKeyBits(a), MeshKeyBits(b), MeshKeyBits(c), i, j};
}

// Mixes the key fields one after another, so swapped parameters affect the result differently.
// operator== has the last word, so a collision costs time but returns no wrong mesh. A new Key
// field that shapes the mesh belongs in MakeKey.
size_t MeshCache::KeyHash::operator()(const Key& k) const {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(static_cast<uint64_t>(k.shape));
  mix(k.a);
  mix(k.b);
  mix(k.c);
  mix(static_cast<uint32_t>(k.i));
  mix(static_cast<uint32_t>(k.j));
  return static_cast<size_t>(h);
}

// Finds a mesh or builds it, and makes room only when a new one has to be stored.
template <class Make>
MeshPtr MeshCache::Lookup(const Key& key, Make&& make) {
  if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
  MeshPtr mesh = make();
  if (meshes_.size() >= kMaxEntries) {
    // Full: drop what only the cache still holds.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      // A count of 1 means the map is the sole owner, so erasing frees the mesh without touching a
      // user.
      if (it->second.use_count() == 1) {
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // When all 512 entries are in use elsewhere, the caller still gets its mesh, but the next equal
  // request builds another.
  if (meshes_.size() < kMaxEntries) meshes_.emplace(key, mesh);
  return mesh;
}

// The key takes the arguments before the builder raises small counts, so 2 and 3 segments make two
// entries with equal meshes.
MeshPtr MeshCache::Sphere(float radius, int segments, int rings) {
  return Lookup(MakeKey(Shape::Sphere, radius, 0, 0, segments, rings),
                [&] { return MeshBuilder::Sphere(radius, segments, rings); });
}

MeshPtr MeshCache::Capsule(float radius, float height, int segments, int capRings) {
  return Lookup(MakeKey(Shape::Capsule, radius, height, 0, segments, capRings),
                [&] { return MeshBuilder::Capsule(radius, height, segments, capRings); });
}

// Unused key slots are 0; the shape tag keeps a cylinder and a cone with the same numbers apart.
MeshPtr MeshCache::Cylinder(float radius, float height, int segments) {
  return Lookup(MakeKey(Shape::Cylinder, radius, height, 0, segments, 0),
                [&] { return MeshBuilder::Cylinder(radius, height, segments); });
}

MeshPtr MeshCache::Cone(float radius, float height, int segments) {
  return Lookup(MakeKey(Shape::Cone, radius, height, 0, segments, 0),
                [&] { return MeshBuilder::Cone(radius, height, segments); });
}

MeshPtr MeshCache::Box(const Vector3& size) {
  return Lookup(MakeKey(Shape::Box, size.x, size.y, size.z, 0, 0), [&] { return MeshBuilder::Box(size); });
}

MeshPtr MeshCache::Disc(float radius, int segments) {
  return Lookup(MakeKey(Shape::Disc, radius, 0, 0, segments, 0), [&] { return MeshBuilder::Disc(radius, segments); });
}

MeshPtr MeshCache::Quad(float width, float height) {
  return Lookup(MakeKey(Shape::Quad, width, height, 0, 0, 0), [&] { return MeshBuilder::Quad(width, height); });
}

MeshPtr MeshCache::Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
  return Lookup(MakeKey(Shape::Torus, majorRadius, minorRadius, 0, majorSegments, minorSegments),
                [&] { return MeshBuilder::Torus(majorRadius, minorRadius, majorSegments, minorSegments); });
}

}  // namespace engine
