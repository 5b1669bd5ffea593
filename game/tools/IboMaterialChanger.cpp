#include "game/tools/IboMaterialChanger.h"

#include <algorithm>

namespace Velmora {

namespace {
// The next step of `ladder` after `material`; false when it is not on it.
bool NextOn(const std::vector<engine::MaterialPtr>& ladder, const engine::MaterialPtr& material,
            engine::MaterialPtr& out) {
  auto it = std::find(ladder.begin(), ladder.end(), material);
  if (it == ladder.end()) return false;
  out = (it + 1 == ladder.end()) ? *it : *(it + 1);
  return true;
}
}  // namespace

engine::MaterialPtr IboMaterialChanger::Next(const engine::MaterialPtr& material) const {
  engine::MaterialPtr out;
  if (material && NextOn(WhiteMaterials, material, out)) return out;
  if (material && NextOn(BlackMaterials, material, out)) return out;
  return material;
}

}  // namespace Velmora
