#pragma once
// GameObject: a named node of the scene with a Transform, a tag, an active
// flag and components. Objects are created in the scene being built (or the
// active scene), and destroyed at the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Scene;
class Engine;

class GameObject final : public Object {
 public:
  /// A new active object, under `parent` (local pose zero) or at the root.
  static GameObject& Create(std::string name, Transform* parent = nullptr);

  ~GameObject() override;

  [[nodiscard]] Transform& transform() const { return *transform_; }
  [[nodiscard]] const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  [[nodiscard]] int layer() const { return layer_; }
  void set_layer(int layer);

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const;
  /// Sends OnEnable / OnDisable (and a first Awake) down the hierarchy.
  void SetActive(bool active);
  [[nodiscard]] bool isPendingDestroy() const { return pendingDestroy_; }
  /// The scene that owns this object's root.
  [[nodiscard]] Scene* scene() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// Depth-first in hierarchy order, this object first.
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](const GameObject& go) {
      for (auto& c : go.components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    });
    return out;
  }
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const GameObject& go) {
      if (found) return;
      for (auto& c : go.components_)
        if (auto* t = dynamic_cast<T*>(c.get())) {
          found = t;
          return;
        }
    });
    return found;
  }
  /// This object, then its ancestors.
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const;
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// An active object by name, or by the names of it and its ancestors
  /// ("SafeArea/Button": a Button whose parent is SafeArea, at any depth);
  /// a leading '/' anchors the path at a root ("/Canvas/SafeArea/Button").
  [[nodiscard]] static GameObject* Find(std::string_view nameOrPath);
  [[nodiscard]] static GameObject* FindWithTag(std::string_view tag);
  [[nodiscard]] static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  /// Calls `fn` on this object and its descendants, depth-first in order.
  template <class Fn>
  void VisitTree(bool includeInactive, Fn&& fn) const;

 private:
  friend class Engine;
  friend class Transform;
  friend class Behaviour;
  GameObject(std::string name, Engine& engine);
  void Attach(std::unique_ptr<Component> component);
  void RemoveComponent(Component& component);
  void PropagateActive(bool nowActive);
  void SendEnable(Behaviour& b);
  void SendDisable(Behaviour& b);

  Engine& engine_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  bool doomed_ = false;     // deleted at the next compaction of the engine's list
  Scene* scene_ = nullptr;  // for roots; children follow their root
  size_t engineIndex_ = 0;
};

/// Destroys an object (with its children) or a component at the end of the
/// frame, or after `delaySeconds` of scaled time.
void Destroy(Object& object, float delaySeconds = 0);
void Destroy(Object* object, float delaySeconds = 0);
/// Keeps a root object (and its children) across scene loads.
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine

#include "engine/scene/Transform.h"

namespace engine {

template <class Fn>
void GameObject::VisitTree(bool includeInactive, Fn&& fn) const {
  if (!includeInactive && !activeInHierarchy()) return;
  fn(*this);
  for (Transform* child : transform_->children()) child->gameObject().VisitTree(includeInactive, fn);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t != nullptr; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
