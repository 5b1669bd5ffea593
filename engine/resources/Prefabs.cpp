/*
 * Keeps named builder functions and runs them to create object trees. Both Instantiate overloads
 * go through Build, which looks up the name, runs the builder with Awake deferred, then settles
 * the parent and the optional world pose. An unknown name is logged and yields null.
 */
#include "engine/resources/Prefabs.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

Prefabs& Prefabs::Current() { return Engine::Current().prefabs(); }

void Prefabs::Register(const std::string& name, Builder builder) {
  // Calling an empty std::function throws, so one is refused here; a builder already registered
  // under the name stays.
  if (!builder) {
    Log::Error("Prefab '" + name + "' has no builder");
    return;
  }
  builders_[name] = std::move(builder);
}

bool Prefabs::Has(const std::string& name) const { return builders_.count(name) > 0; }

GameObject* Prefabs::Instantiate(const std::string& name, Transform* parent) {
  return Build(name, parent, nullptr, nullptr);
}

GameObject* Prefabs::Instantiate(const std::string& name, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent) {
  return Build(name, parent, &position, &rotation);
}

GameObject* Prefabs::Build(const std::string& name, Transform* parent, const Vector3* position,
                           const Quaternion* rotation) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    Log::Error("Prefab '" + name + "' couldn't be instantiated because it has not been registered");
    return nullptr;
  }
  Builder builder = it->second;  // the builder may register prefabs itself
  Engine& engine = Engine::Current();
  Ref<GameObject> alive;
  {
    DeferAwakeScope defer(engine);
    GameObject& root = builder(parent);
    // Parent first, then world pose, as a later change of parent could shift the object. Both
    // happen inside the scope so that Awake sees the final placement.
    if (root.transform().parent() != parent) root.transform().SetParent(parent, false);
    if (position) root.transform().set_position(*position);
    if (rotation) root.transform().set_rotation(*rotation);
    alive = Ref<GameObject>(&root);
  }
  // An Awake may destroy its own object, but only at the end of the frame.
  return alive.get();
}

}  // namespace engine
