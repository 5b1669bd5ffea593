#pragma once
// Prefabs: named functions that build an object tree, registered once and
// instantiated on demand ("a copy of the confetti effect"). A builder makes
// its tree under the parent it is given and returns the root; it runs with
// Awake deferred, so it can set every field before any Awake sees them.
//
//   engine::Prefab::Register("Confetti", [](engine::Transform* parent) -> engine::GameObject& {
//     auto& root = engine::GameObject::Create("Confetti", parent);
//     root.AddComponent<ParticleEffect>().loop = false;
//     return root;
//   });
//   engine::GameObject* fx = engine::Prefab::Instantiate("Confetti", hitPoint, engine::math::Identity());
#include <functional>
#include <map>
#include <string>

#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Transform;

class Prefabs {
 public:
  /// Builds one copy under `parent` (null: at the root) and returns its root.
  using Builder = std::function<GameObject&(Transform* parent)>;

  Prefabs() = default;

  /// Registers a prefab; a second registration of the name replaces the first.
  void Register(const std::string& name, Builder builder);
  [[nodiscard]] bool Has(const std::string& name) const;
  /// A new copy under `parent` at the local pose its builder gave it.
  /// Unknown name: an error is logged and the result is null.
  GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
  /// A new copy placed at the world `position` and `rotation`, under `parent`.
  GameObject* Instantiate(const std::string& name, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  void Clear() { builders_.clear(); }

  /// The current engine's prefabs.
  [[nodiscard]] static Prefabs& Current();

 private:
  GameObject* Build(const std::string& name, Transform* parent, const Vector3* position, const Quaternion* rotation);
  std::map<std::string, Builder, std::less<>> builders_;
};

/// The game's read of the current engine's prefabs.
struct Prefab {
  static void Register(const std::string& name, Prefabs::Builder builder) {
    Prefabs::Current().Register(name, std::move(builder));
  }
  [[nodiscard]] static bool Has(const std::string& name) { return Prefabs::Current().Has(name); }
  static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr) {
    return Prefabs::Current().Instantiate(name, parent);
  }
  static GameObject* Instantiate(const std::string& name, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent = nullptr) {
    return Prefabs::Current().Instantiate(name, position, rotation, parent);
  }
};

}  // namespace engine
