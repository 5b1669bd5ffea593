#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "engine/render/MeshBuilder.h"

using namespace engine;

namespace {

// Vertices at the same place are one point (seams and flat faces duplicate them).
std::vector<int> WeldedIds(const Mesh& m) {
  std::map<std::tuple<long, long, long>, int> ids;
  std::vector<int> out;
  for (const Vector3& v : m.vertices) {
    auto key = std::make_tuple(std::lround(v.x * 1e4), std::lround(v.y * 1e4), std::lround(v.z * 1e4));
    auto [it, added] = ids.emplace(key, static_cast<int>(ids.size()));
    out.push_back(it->second);
  }
  return out;
}

// Each undirected edge's use count; a closed surface uses every edge twice,
// once in each direction.
std::map<std::pair<int, int>, int> DirectedEdges(const Mesh& m) {
  auto id = WeldedIds(m);
  std::map<std::pair<int, int>, int> edges;
  for (size_t t = 0; t < m.indices.size(); t += 3)
    for (int k = 0; k < 3; ++k) {
      int a = id[m.indices[t + k]], b = id[m.indices[t + (k + 1) % 3]];
      edges[{a, b}]++;
    }
  return edges;
}

Vector3 FaceNormal(const Mesh& m, size_t t) {
  const Vector3& a = m.vertices[m.indices[t]];
  return glm::cross(m.vertices[m.indices[t + 1]] - a, m.vertices[m.indices[t + 2]] - a);
}

struct Solid {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  // The point the surface near `p` should face away from.
  std::function<Vector3(const Vector3&)> inner;
};

Vector3 Origin(const Vector3&) { return Vector3(0); }

}  // namespace

TEST(MeshBuilder, SolidsAreClosedWithUnitOutwardNormalsThatAgreeWithTheWinding) {
  const std::vector<Solid> solids = {
      {"sphere", [] { return MeshBuilder::Sphere(0.5f, 16, 10); }, Origin},
      {"capsule", [] { return MeshBuilder::Capsule(0.5f, 2.0f, 16, 6); },
       [](const Vector3& p) { return Vector3(0, std::clamp(p.y, -0.5f, 0.5f), 0); }},
      {"short capsule is a sphere", [] { return MeshBuilder::Capsule(0.5f, 0.6f, 12, 4); }, Origin},
      {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2.0f, 16); }, Origin},
      {"cone", [] { return MeshBuilder::Cone(0.5f, 1.0f, 16); }, Origin},
      {"box",
       [] {
         return MeshBuilder::Box({1, 2, 3});
       },
       Origin},
      {"torus", [] { return MeshBuilder::Torus(0.5f, 0.15f, 24, 12); },
       [](const Vector3& p) { return glm::normalize(Vector3(p.x, 0, p.z)) * 0.5f; }},
  };
  for (const Solid& s : solids) {
    SCOPED_TRACE(s.name);
    auto m = s.make();
    ASSERT_GT(m->triangleCount(), 0u);
    ASSERT_EQ(m->normals.size(), m->vertices.size());
    ASSERT_EQ(m->uvs.size(), m->vertices.size());
    for (const Vector3& n : m->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);

    // Closed: every directed edge once, and its reverse once.
    auto edges = DirectedEdges(*m);
    for (auto& [edge, count] : edges) {
      EXPECT_EQ(count, 1) << "edge used twice the same way";
      auto reverse = edges.count({edge.second, edge.first});
      EXPECT_EQ(reverse, 1u) << "open edge";
      if (count != 1 || reverse != 1) break;
    }
    for (size_t t = 0; t < m->indices.size(); t += 3) {
      Vector3 face = FaceNormal(*m, t);
      ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle";
      Vector3 centroid =
          (m->vertices[m->indices[t]] + m->vertices[m->indices[t + 1]] + m->vertices[m->indices[t + 2]]) / 3.0f;
      // The front face points away from the inside, and so do its vertex normals.
      EXPECT_GT(glm::dot(face, centroid - s.inner(centroid)), 0.0f) << "triangle " << t / 3 << " faces inward";
      for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(m->normals[m->indices[t + k]], face), 0.0f);
    }
  }
}

TEST(MeshBuilder, SolidsHaveTheRequestedSize) {
  auto box = MeshBuilder::Box({1, 2, 3})->bounds();
  EXPECT_EQ(box.size(), Vector3(1, 2, 3));
  auto capsule = MeshBuilder::Capsule(0.5f, 3.0f)->bounds();
  EXPECT_NEAR(capsule.size().y, 3.0f, 1e-5f);
  EXPECT_NEAR(capsule.size().x, 1.0f, 1e-5f);
  auto cone = MeshBuilder::Cone(0.5f, 1.0f)->bounds();
  EXPECT_NEAR(cone.max.y, 0.5f, 1e-6f);
  EXPECT_NEAR(cone.min.y, -0.5f, 1e-6f);
}

TEST(MeshBuilder, SheetsFaceTheirNamedSide) {
  auto disc = MeshBuilder::Disc(1.0f, 12);
  auto quad = MeshBuilder::Quad(2, 1);
  for (size_t t = 0; t < disc->indices.size(); t += 3) EXPECT_GT(FaceNormal(*disc, t).y, 0.0f);
  for (size_t t = 0; t < quad->indices.size(); t += 3) EXPECT_LT(FaceNormal(*quad, t).z, 0.0f);
}

TEST(MeshBuilder, TubeIsOpenAtBothEndsAndFacesInwardAlongABentPath) {
  const std::vector<Vector3> path = {{0, 0, 0}, {0, 0, 1}, {0.3f, 0.1f, 2}, {0.8f, 0.2f, 2.6f}};
  const std::vector<float> radii = {0.6f, 0.5f, 0.4f, 0.3f};
  for (bool inward : {true, false}) {
    SCOPED_TRACE(inward ? "inward" : "outward");
    auto m = MeshBuilder::Tube(path, radii, 16, inward);
    ASSERT_GT(m->triangleCount(), 0u);
    // The two rims are open: their edges are used once only.
    int open = 0;
    auto edges = DirectedEdges(*m);
    for (auto& [e, c] : edges)
      if (!edges.count({e.second, e.first})) ++open;
    EXPECT_EQ(open, 2 * 16);
    for (size_t t = 0; t < m->indices.size(); t += 3) {
      Vector3 face = FaceNormal(*m, t);
      // The axis point nearest the triangle: the nearest path point is close enough here.
      Vector3 c = m->vertices[m->indices[t]];
      Vector3 axis = path[0];
      for (auto& p : path)
        if (glm::length(p - c) < glm::length(axis - c)) axis = p;
      float towardsOutside = glm::dot(face, c - axis);
      if (inward) {
        EXPECT_LT(towardsOutside, 0.0f) << "triangle " << t / 3;
      } else {
        EXPECT_GT(towardsOutside, 0.0f) << "triangle " << t / 3;
      }
      EXPECT_GT(glm::dot(m->normals[m->indices[t]], face), 0.0f);
    }
  }
}

TEST(MeshBuilder, TubeNeedsTwoDistinctPoints) {
  EXPECT_EQ(MeshBuilder::Tube({{1, 1, 1}, {1, 1, 1}}, {0.5f})->triangleCount(), 0u);
}

// The cache hands out one mesh per set of parameters: the same numbers give
// the very same mesh (equal to a freshly built one), any other number
// another mesh, and asking again adds nothing.
TEST(MeshCache, SameParametersShareOneMeshAndOthersGetTheirOwn) {
  MeshCache cache;
  const MeshPtr sphere = cache.Sphere(0.13f, 16, 10);
  const auto fresh = MeshBuilder::Sphere(0.13f, 16, 10);
  EXPECT_EQ(sphere->vertices, fresh->vertices);
  EXPECT_EQ(sphere->indices, fresh->indices);
  const MeshPtr cylinder = cache.Cylinder(0.018f, 0.22f, 6);
  const size_t held = cache.size();
  EXPECT_EQ(held, 2u);
  EXPECT_EQ(cache.Sphere(0.13f, 16, 10), sphere);
  EXPECT_EQ(cache.Cylinder(0.018f, 0.22f, 6), cylinder);
  EXPECT_EQ(cache.size(), held) << "asking again builds nothing";

  const std::pair<const char*, MeshPtr> others[] = {
      {"another radius", cache.Sphere(0.13001f, 16, 10)},
      {"other segments", cache.Sphere(0.13f, 17, 10)},
      {"other rings", cache.Sphere(0.13f, 16, 11)},
      {"another shape, same numbers", cache.Cylinder(0.13f, 2.0f, 16)},
      {"a cylinder of another height", cache.Cylinder(0.018f, 0.23f, 6)},
  };
  for (const auto& [what, mesh] : others) {
    EXPECT_NE(mesh, sphere) << what;
    EXPECT_NE(mesh, cylinder) << what;
  }
  EXPECT_EQ(cache.size(), held + std::size(others));
}

// Full, the cache lets go of the meshes no one else holds, never of one in
// use; past that it still answers, with a mesh it does not keep.
TEST(MeshCache, StaysWithinItsBoundAndKeepsTheMeshesInUse) {
  MeshCache cache;
  const MeshPtr kept = cache.Box({1, 2, 3});
  for (size_t i = 0; i < MeshCache::kMaxEntries + 10; ++i) (void)cache.Quad(1.0f + static_cast<float>(i), 1.0f);
  EXPECT_LE(cache.size(), MeshCache::kMaxEntries);
  EXPECT_EQ(cache.Box({1, 2, 3}), kept);

  std::vector<MeshPtr> held;
  for (size_t i = 0; i < MeshCache::kMaxEntries; ++i) held.push_back(cache.Disc(1.0f + static_cast<float>(i), 8));
  EXPECT_LE(cache.size(), MeshCache::kMaxEntries);
  const MeshPtr extra = cache.Disc(0.25f, 8);
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->triangleCount(), MeshBuilder::Disc(0.25f, 8)->triangleCount());
  EXPECT_EQ(cache.Box({1, 2, 3}), kept) << "a mesh in use is never let go";
}
