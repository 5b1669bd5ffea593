#pragma once
// SingletonComponent<T>: a scene component of which one instance is
// reachable through Instance(). Instance() finds the registered component,
// else one of type T in the loaded scenes, else creates a scene object named
// after T with the component. The engine's Awake runs CheckInstance(): the
// first component of the type becomes the instance, any later one destroys
// itself, and only the survivor runs InitValidly().
//
//   class GameMaster : public Tidekit::SingletonComponent<GameMaster> {
//    public:
//     static constexpr std::string_view ClassName = "GameMaster";
//    protected:
//     void InitValidly() override;   // start-up work of the surviving instance
//   };
//
// A subclass that overrides Awake() calls SingletonComponent<T>::Awake()
// first. Main thread only.
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Tidekit {

namespace singleton_detail {
void LogCreate(std::string_view className);
void LogCannotCreate(std::string_view className);
bool EngineRunning();
/// Destroys the component at the end of the frame.
void DestroyComponent(engine::Component& c);
/// A new root object named `name`.
engine::GameObject& CreateObject(std::string_view name);
void KeepAcrossLoads(engine::GameObject& go);
}  // namespace singleton_detail

template <class T>
class SingletonComponent : public engine::Behaviour {
 public:
  /// The instance; finds or creates it when there is none. Null (with a
  /// warning and an error logged) when it cannot be had.
  static T* Instance();
  /// Whether an instance exists, without creating one.
  [[nodiscard]] static bool IsInstantiated() { return instance_.get() != nullptr; }

  void Awake() override {
    if (CheckInstance()) InitValidly();
  }

 protected:
  /// Registers this component as the instance when none is registered;
  /// destroys it when another one is. True for the surviving instance.
  bool CheckInstance();
  /// Start-up work of the surviving instance; empty by default.
  virtual void InitValidly() {}
  /// Keeps this component's scene object alive across scene loads.
  void DontDestroyOnLoad() { singleton_detail::KeepAcrossLoads(gameObject()); }

 private:
  static T* FindInScene();
  static inline engine::Ref<T> instance_;
};

}  // namespace Tidekit

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace Tidekit {

template <class T>
T* SingletonComponent<T>::FindInScene() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (!e) return nullptr;
  for (const auto& go : e->objects()) {
    if (go->isPendingDestroy()) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* SingletonComponent<T>::Instance() {
  if (T* existing = instance_.get()) return existing;
  if (T* found = FindInScene()) {
    instance_ = found;
    return found;
  }
  if (singleton_detail::EngineRunning()) {
    singleton_detail::LogCreate(T::ClassName);
    engine::GameObject& go = singleton_detail::CreateObject(T::ClassName);
    T& added = go.AddComponent<T>();
    // While the engine defers Awake the new component is not registered yet;
    // it is the instance all the same, and its Awake will find itself.
    if (!instance_.get()) instance_ = &added;
  }
  if (T* made = instance_.get()) return made;
  singleton_detail::LogCannotCreate(T::ClassName);
  return nullptr;
}

template <class T>
bool SingletonComponent<T>::CheckInstance() {
  T* self = static_cast<T*>(this);
  T* current = instance_.get();
  if (current == nullptr || current == self) {
    instance_ = self;
    return true;
  }
  singleton_detail::DestroyComponent(*this);
  return false;
}

}  // namespace Tidekit
