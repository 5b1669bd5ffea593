#include "game/scene/TargetFactory.h"

#include "engine/scene/GameObject.h"
#include "game/core/TSVReaderUtils.h"

namespace Velmora {

const std::vector<std::string>& TargetFactory::Kinds() {
  static const std::vector<std::string> kinds = {"Prokuso", "ProkusoGold", "Ibo",    "IboGold", "Earhair", "Katakuso",
                                                 "GoldOre", "Worm",        "Spider", "Pimple",  "WarWaxDry"};
  return kinds;
}

void TargetFactory::RegisterMaterials() {}

engine::GameObject& TargetFactory::BuildTarget(std::string_view kind, engine::Transform& parent,
                                               const engine::Vector3& localPosition,
                                               const engine::Quaternion& localRotation, float scale,
                                               const TargetOptions&) {
  engine::GameObject& go = engine::GameObject::Create(std::string(kind), &parent);
  go.transform().set_localPosition(localPosition);
  go.transform().set_localRotation(localRotation);
  go.transform().set_localScale(engine::Vector3(scale));
  return go;
}

}  // namespace Velmora
