/*
 * Keeps a renderer's material slots and swaps them for private copies on the first call of
 * material() or materials(). instanced_ records that, and both shared setters reset it, so the
 * next such call copies again.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/Transform.h"

namespace engine {

MeshRenderer::MeshRenderer(MeshPtr m, MaterialPtr material) : mesh(std::move(m)) {
  if (material) materials_.push_back(std::move(material));
}

void MeshRenderer::set_sharedMaterials(std::vector<MaterialPtr> materials) {
  materials_ = std::move(materials);
  instanced_ = false;
}

void MeshRenderer::set_sharedMaterial(MaterialPtr material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
  } else {
    materials_[0] = std::move(material);
  }
  instanced_ = false;
}

MaterialPtr MeshRenderer::material() {
  if (materials_.empty()) materials_.push_back(std::make_shared<Material>("Default"));
  return materials()[0];
}

const std::vector<MaterialPtr>& MeshRenderer::materials() {
  if (!instanced_) {
    for (auto& m : materials_)
      if (m) m = m->Instantiate();
    instanced_ = true;
  }
  return materials_;
}

// Boxes the transformed corners of the local box, so a rotated mesh may get a looser fit than its
// vertices need.
Bounds MeshRenderer::bounds() const {
  Vector3 c = transform().position();
  if (!mesh || mesh->vertices.empty()) return {c, c};
  Bounds local = mesh->bounds();
  Matrix4x4 m = transform().localToWorldMatrix();
  Bounds out{Vector3(m * Vector4(local.min, 1)), Vector3(m * Vector4(local.min, 1))};
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick max over min for x, y and z: i = 5 is (max, min, max).
    Vector3 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                   (i & 4) ? local.max.z : local.min.z);
    out.Encapsulate(Vector3(m * Vector4(corner, 1)));
  }
  return out;
}

}  // namespace engine
