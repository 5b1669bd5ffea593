/*
 * Places a copy of a named prefab in the scene; an empty name gives null without a lookup.
 */
#include "game/core/MyTemplateManager.h"

#include "engine/resources/Prefabs.h"

namespace Velmora {

engine::GameObject* MyTemplateManager::Create(const std::string& templateName, const engine::Vector3& position,
                                              const engine::Quaternion& rotation, engine::Transform* parent) {
  if (templateName.empty()) return nullptr;
  return engine::Prefabs::Current().Instantiate(templateName, position, rotation, parent);
}

}  // namespace Velmora
