#pragma once
// MeshRenderer: draws a mesh with one material per sub-mesh slot (our meshes
// have one sub-mesh, so slot 0 is the one that shows; extra slots are kept
// for code that swaps materials by slot).
//
// sharedMaterials are the materials as shared with other renderers;
// material()/materials() first replace each shared material by a private
// copy, so changes made through them touch this renderer only.
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Behaviour {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(MeshPtr mesh, MaterialPtr material = nullptr);

  MeshPtr mesh;
  bool castShadows = true;
  bool receiveShadows = true;
  /// Drawn after every opaque renderer, in ascending order, when > 0;
  /// lets overlays such as the dark-ear filter sit on top.
  int sortingOrder = 0;

  [[nodiscard]] const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
  void set_sharedMaterials(std::vector<MaterialPtr> materials);
  /// Slot 0, or null.
  [[nodiscard]] MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  /// Replaces slot 0 (adds it when there are none).
  void set_sharedMaterial(MaterialPtr material);

  /// This renderer's own copy of slot 0 (made on first use).
  [[nodiscard]] MaterialPtr material();
  /// Every slot made private on first use.
  [[nodiscard]] const std::vector<MaterialPtr>& materials();
  [[nodiscard]] bool HasInstancedMaterials() const { return instanced_; }

  /// World-space bounds of the mesh under the transform (centre of the
  /// object when there is no mesh).
  [[nodiscard]] Bounds bounds() const;

 private:
  std::vector<MaterialPtr> materials_;
  bool instanced_ = false;
};

}  // namespace engine
