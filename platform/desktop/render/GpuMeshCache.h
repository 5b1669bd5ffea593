#pragma once
// GpuMeshCache: engine meshes uploaded to vertex arrays, one per mesh,
// re-uploaded when the mesh's version changes, dropped some frames after
// their last use (or at once when the mesh itself is gone).
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "platform/desktop/render/Gl.h"

namespace platform::desktop {

class GpuMeshCache {
 public:
  struct Entry {
    std::weak_ptr<const engine::Mesh> mesh;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    long long lastUsedFrame = 0;
  };

  GpuMeshCache() = default;
  ~GpuMeshCache() { Clear(); }
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  /// The uploaded form of `mesh`, uploading it when needed; null for an
  /// empty mesh.
  const Entry* Get(const engine::MeshPtr& mesh, long long frame);
  /// Frees meshes unused for `idleFrames` frames or already destroyed.
  void Collect(long long frame, long long idleFrames = 300);
  void Clear();
  [[nodiscard]] size_t size() const { return entries_.size(); }

 private:
  static void Upload(Entry& entry, const engine::Mesh& mesh);
  static void Free(Entry& entry);
  std::unordered_map<const engine::Mesh*, Entry> entries_;
};

}  // namespace platform::desktop
