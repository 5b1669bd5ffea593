#pragma once
// IboMaterialChanger: a wart's irritation ladders, one for light and one for
// dark skin. Each hurt moves the wart one step redder; the last step, and a
// material on neither ladder, stay as they are.
#include <vector>

#include "engine/render/Material.h"

namespace Velmora {

struct IboMaterialChanger {
  std::vector<engine::MaterialPtr> WhiteMaterials;
  std::vector<engine::MaterialPtr> BlackMaterials;

  [[nodiscard]] engine::MaterialPtr Next(const engine::MaterialPtr& material) const;
};

}  // namespace Velmora
