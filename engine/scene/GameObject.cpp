#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

[[noreturn]] void RefDereferencedAfterDestroy() {
  Log::Error("engine::Ref dereferenced after its object was destroyed");
  std::abort();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
  return Engine::Current().CreateObject(std::move(name), parent);
}

GameObject::GameObject(std::string name, Engine& engine) : engine_(engine) {
  name_ = std::move(name);
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

Scene* GameObject::scene() const { return transform_->root().gameObject().scene_; }

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = this;
  components_.push_back(std::move(component));
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  engine_.RegisterBehaviour(*b);
  if (!activeInHierarchy()) return;
  if (engine_.deferringAwake()) {
    engine_.QueueAwake(*b);
    return;
  }
  b->awoken_ = true;
  b->Awake();
  if (b->enabled_ && !b->enabledCalled_ && !pendingDestroy_ && activeInHierarchy()) SendEnable(*b);
}

void GameObject::SendEnable(Behaviour& b) {
  b.enabledCalled_ = true;
  b.OnEnable();
}

void GameObject::SendDisable(Behaviour& b) {
  b.enabledCalled_ = false;
  b.OnDisable();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  bool now = activeInHierarchy();
  if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
  // Walk the subtree whose hierarchy activity just flipped. Children that are
  // themselves inactive stay as they were.
  std::vector<GameObject*> tree;
  VisitTree(true, [&](const GameObject& go) {
    if (&go == this || go.activeSelf_) tree.push_back(const_cast<GameObject*>(&go));
  });
  // Drop descendants under an inactive child.
  std::vector<GameObject*> affected;
  for (GameObject* go : tree) {
    bool blocked = false;
    for (Transform* t = go->transform_->parent(); t && t != transform_; t = t->parent())
      if (!t->gameObject().activeSelf_) blocked = true;
    if (!blocked) affected.push_back(go);
  }
  for (GameObject* go : affected) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      c->OnHierarchyActiveChanged(nowActive);
      auto* b = dynamic_cast<Behaviour*>(c);
      if (!b) continue;
      if (nowActive) {
        if (engine_.deferringAwake()) {
          if (!b->awoken_ || (b->enabled_ && !b->enabledCalled_)) engine_.QueueAwake(*b);
          continue;
        }
        if (!b->awoken_) {
          b->awoken_ = true;
          b->Awake();
        }
        if (b->enabled_ && !b->enabledCalled_ && go->activeInHierarchy()) SendEnable(*b);
      } else {
        engine_.routines().StopAll(*b);
        if (b->enabledCalled_) SendDisable(*b);
      }
    }
  }
}

void GameObject::RemoveComponent(Component& component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
  if (it != components_.end()) components_.erase(it);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  auto& objects = Engine::Current().objects();
  size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (auto& go : objects)
      if (!go->pendingDestroy_ && go->name() == nameOrPath && go->activeInHierarchy()) return go.get();
    return nullptr;
  }
  std::string_view head = nameOrPath.substr(0, slash);
  for (auto& go : objects) {
    if (go->transform_->parent() || go->name() != head || go->pendingDestroy_) continue;
    if (Transform* t = go->transform_->Find(nameOrPath.substr(slash + 1)))
      if (t->gameObject().activeInHierarchy()) return &t->gameObject();
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (auto& go : Engine::Current().objects())
    if (!go->pendingDestroy_ && go->tag_ == tag && go->activeInHierarchy()) return go.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (auto& go : Engine::Current().objects())
    if (!go->pendingDestroy_ && go->tag_ == tag && go->activeInHierarchy()) out.push_back(go.get());
  return out;
}

void Destroy(Object& object, float delaySeconds) { Engine::Current().Destroy(object, delaySeconds); }
void Destroy(Object* object, float delaySeconds) {
  if (object) Engine::Current().Destroy(*object, delaySeconds);
}
void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }

}  // namespace engine
