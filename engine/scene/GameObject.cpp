/*
 * Keeps a node's components and sends them their life-cycle messages as the node's activity
 * changes. Attaching a component or activating an object leads to Awake once and then OnEnable,
 * either directly or through the engine's queue while it is deferring. Flags on each behaviour
 * record what was already sent, so these paths can overlap or re-enter without repeating a
 * message. Activity is not cached: it is worked out by walking up the parents, and the lookups by
 * name and tag rely on the same walk.
 */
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
  // The transform is the first component and is owned by the list; transform_ is only a shortcut
  // to it. It skips Attach, so its back pointer is set by hand.
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  components_.push_back(std::move(t));
  ObjectRegistry::BumpHierarchyRevision();
}

GameObject::~GameObject() { ObjectRegistry::BumpHierarchyRevision(); }

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

// scene_ is kept on roots only, so the answer follows the object when its root changes.
Scene* GameObject::scene() const { return transform_->root().gameObject().scene_; }

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = this;
  components_.push_back(std::move(component));
  Behaviour* b = c.AsBehaviour();
  if (!b) return;
  engine_.RegisterBehaviour(*b);
  if (!activeInHierarchy()) return;
  if (engine_.deferringAwake()) {
    engine_.QueueAwake(*b);
    return;
  }
  // Set before the call, so a set_enabled made inside Awake already sends its message.
  b->awoken_ = true;
  b->Awake();
  // Checked again because Awake may have disabled or destroyed the behaviour, deactivated the
  // object, or caused OnEnable to be sent already.
  if (b->enabled_ && !b->enabledCalled_ && !b->isDestroyRequested() && activeInHierarchy()) SendEnable(*b);
}

void GameObject::SendEnable(Behaviour& b) {
  // Set first, so that a behaviour which disables itself inside OnEnable still gets its OnDisable.
  b.enabledCalled_ = true;
  if (!b.started_) engine_.QueueStart(b);
  b.OnEnable();
}

void GameObject::SendDisable(Behaviour& b) {
  b.enabledCalled_ = false;
  b.OnDisable();
}

void GameObject::set_layer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  transform_->Touch();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Compared with the state after the change: under an inactive parent both are false, and no
  // messages go out.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  transform_->Touch();
  ObjectRegistry::BumpActivityRevision();
  bool now = activeInHierarchy();
  if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
  // Walk the subtree whose hierarchy activity just flipped. Children that are
  // themselves inactive stay as they were.
  std::vector<GameObject*> tree;
  // Inactive objects must be included: on deactivation this object already counts as inactive, and
  // a filtered visit would return nothing.
  VisitTree(true, [&](const GameObject& go) {
    if (&go == this || go.activeSelf_) tree.push_back(const_cast<GameObject*>(&go));
  });
  // Drop descendants under an inactive child.
  std::vector<GameObject*> affected;
  // With this > B (inactive) > C (active itself), C passed the first filter, but B blocks it: its
  // activity in the hierarchy did not change.
  for (GameObject* go : tree) {
    bool blocked = false;
    for (Transform* t = go->transform_->parent(); t && t != transform_; t = t->parent())
      if (!t->gameObject().activeSelf_) blocked = true;
    if (!blocked) affected.push_back(go);
  }
  for (GameObject* go : affected) {
    // Goes by index and rereads the size, because a callback may add components and move the
    // vector's storage.
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      c->OnHierarchyActiveChanged(nowActive);
      Behaviour* b = c->AsBehaviour();
      if (!b) continue;
      if (nowActive) {
        if (b->isDestroyRequested()) continue;
        if (engine_.deferringAwake()) {
          if (!b->awoken_ || (b->enabled_ && !b->enabledCalled_)) engine_.QueueAwake(*b);
          continue;
        }
        if (!b->awoken_) {
          b->awoken_ = true;
          b->Awake();
        }
        // Awake may have switched the object off again, so its activity is read afresh.
        if (b->enabled_ && !b->enabledCalled_ && go->activeInHierarchy()) SendEnable(*b);
      } else {
        // Done for disabled behaviours too, since their routines run on while the object is
        // active. It comes before OnDisable.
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

namespace {

// Whether the names above `go` read `ancestors` ("A/B": the parent is B, its
// parent A); with `fromRoot` the first of them must be a root.
bool AncestorsMatch(const GameObject& go, std::string_view ancestors, bool fromRoot) {
  const Transform* t = &go.transform();
  while (!ancestors.empty()) {
    size_t slash = ancestors.rfind('/');
    std::string_view name = slash == std::string_view::npos ? ancestors : ancestors.substr(slash + 1);
    ancestors = slash == std::string_view::npos ? std::string_view{} : ancestors.substr(0, slash);
    // Names are taken from the right while the walk goes up: for "A/B" the parent must be B, then
    // the grandparent A.
    t = t->parent();
    if (!t || t->gameObject().name() != name) return false;
  }
  return !fromRoot || t->parent() == nullptr;
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  // "/Canvas/SafeArea/Button" becomes leaf "Button" and ancestors "Canvas/SafeArea", anchored at a
  // root. A plain "Button" has no ancestors to check and matches at any depth.
  bool fromRoot = !nameOrPath.empty() && nameOrPath.front() == '/';
  if (fromRoot) nameOrPath.remove_prefix(1);
  size_t slash = nameOrPath.rfind('/');
  std::string_view leaf = slash == std::string_view::npos ? nameOrPath : nameOrPath.substr(slash + 1);
  std::string_view ancestors = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(0, slash);
  for (auto& go : Engine::Current().objects()) {
    // The name is compared before the two walks up the parents, which then run for few objects.
    if (go->pendingDestroy_ || go->name() != leaf || !go->activeInHierarchy()) continue;
    if (AncestorsMatch(*go, ancestors, fromRoot)) return go.get();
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
