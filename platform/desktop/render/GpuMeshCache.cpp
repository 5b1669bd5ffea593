/*
 * Keeps a vertex array and its two buffers for each mesh address and hands them out for drawing.
 * Get uploads on first use or when the entry is stale, and stamps the frame number; Collect
 * compares that stamp with the same counter to free idle entries. The weak pointers mean the cache
 * does not keep a mesh alive. GL calls here need the current context that made the objects.
 */
#include "platform/desktop/render/GpuMeshCache.h"

#include <vector>

namespace platform::desktop {

const GpuMeshCache::Entry* GpuMeshCache::Get(const engine::MeshPtr& mesh, long long frame) {
  if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
  // A new entry starts with vao 0 and therefore counts as stale. The returned pointer holds until
  // Collect or Clear erases the entry, since the map does not move its elements.
  Entry& entry = entries_[mesh.get()];
  // A dead weak pointer means another mesh now lives at this address.
  bool stale = entry.vao == 0 || entry.version != mesh->version || entry.mesh.expired();
  if (stale) {
    Upload(entry, *mesh);
    entry.mesh = mesh;
    entry.version = mesh->version;
  }
  entry.lastUsedFrame = frame;
  return &entry;
}

void GpuMeshCache::Upload(Entry& e, const engine::Mesh& mesh) {
  // A re-upload keeps the same GL names and only replaces the buffer contents.
  if (e.vao == 0) {
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ebo);
  }
  // Interleaved position, normal, uv.
  std::vector<float> data;
  data.reserve(mesh.vertices.size() * 8);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const auto& p = mesh.vertices[i];
    // Normals and uvs may be shorter than the vertices: the gaps get an upward normal and a zero
    // uv.
    engine::Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : engine::Vector3(0, 1, 0);
    engine::Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : engine::Vector2(0);
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  glBindVertexArray(e.vao);
  glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  // The vertex array records the index buffer binding, so it must be bound first; drawing then
  // needs only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // A vertex takes 32 bytes: position at 0, normal at 12, uv at 24.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  e.indexCount = static_cast<GLsizei>(mesh.indices.size());
}

void GpuMeshCache::Free(Entry& e) {
  if (e.vao) glDeleteVertexArrays(1, &e.vao);
  if (e.vbo) glDeleteBuffers(1, &e.vbo);
  if (e.ebo) glDeleteBuffers(1, &e.ebo);
  e.vao = e.vbo = e.ebo = 0;
}

void GpuMeshCache::Collect(long long frame, long long idleFrames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With idleFrames 300, a mesh last used in frame 100 stays in frame 400 and goes in frame 401.
    if (it->second.mesh.expired() || frame - it->second.lastUsedFrame > idleFrames) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GpuMeshCache::Clear() {
  for (auto& [key, entry] : entries_) Free(entry);
  entries_.clear();
}

}  // namespace platform::desktop
