#pragma once
// Component: a piece of behaviour or data attached to one GameObject.
// Behaviour: a component the frame loop calls (Awake, OnEnable, Start,
// Update, LateUpdate, FixedUpdate, OnDisable, OnDestroy, trigger messages),
// and that can host routines.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Behaviour;

class Component : public Object {
 public:
  [[nodiscard]] GameObject& gameObject() const { return *gameObject_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] const std::string& tag() const;
  [[nodiscard]] bool CompareTag(std::string_view tag) const;
  template <class T>
  [[nodiscard]] T* GetComponent() const;
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;

  /// For components that mirror their state into a system (colliders,
  /// renderers, audio): the object's activity in the hierarchy flipped.
  virtual void OnHierarchyActiveChanged(bool active) {}
  /// Sent once just before the component is deleted, while every object of
  /// the frame is still alive.
  virtual void OnBeforeDestroy() {}

  /// This component as a Behaviour, or null. The engine asks it of every
  /// component it creates, (de)activates and destroys, so it is a stored
  /// pointer rather than a dynamic_cast.
  [[nodiscard]] Behaviour* AsBehaviour() const { return behaviour_; }

 private:
  friend class GameObject;
  friend class Behaviour;
  GameObject* gameObject_ = nullptr;
  Behaviour* behaviour_ = nullptr;  // set by Behaviour's constructor
};

class Behaviour : public Component {
 public:
  Behaviour() { behaviour_ = this; }

  [[nodiscard]] bool enabled() const { return enabled_; }
  /// Switching calls OnEnable / OnDisable when the object is active.
  void set_enabled(bool enabled);
  /// Enabled and on an object active in the hierarchy.
  [[nodiscard]] bool isActiveAndEnabled() const;
  /// Destroy was called on this behaviour (or its object): from then on it
  /// gets no OnEnable, Start or updates, and its routines stop.
  [[nodiscard]] bool isDestroyRequested() const;

  /// Starts a routine on this behaviour. Its first step runs inside this
  /// call. It stops when it ends, through the handle, or when this behaviour
  /// is destroyed or its object deactivated. On an inactive object nothing
  /// starts and an error is logged.
  RoutineHandle StartRoutine(Routine routine);
  RoutineHandle StartRoutine(std::shared_ptr<Steps> steps);
  void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
  void StopAllRoutines();

  // Messages of the frame loop. Public so that the engine's systems can send
  // them; game code overrides them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The empty Update, LateUpdate and FixedUpdate note on their first call
  // that the behaviour's type leaves them empty, and the frame's walks skip
  // the behaviour for that message from then on.
  virtual void Update() { emptyMessages_ |= kEmptyUpdate; }
  virtual void LateUpdate() { emptyMessages_ |= kEmptyLateUpdate; }
  virtual void FixedUpdate() { emptyMessages_ |= kEmptyFixedUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Engine;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;                      // OnEnable sent and OnDisable not yet
  size_t registryIndex_ = static_cast<size_t>(-1);  // slot in the engine's behaviour list
  bool destroyRequested_ = false;                   // Destroy(this) called, not yet carried out
  bool startQueued_ = false;                        // in the engine's list of behaviours waiting for Start
  static constexpr uint8_t kEmptyUpdate = 1 << 0;
  static constexpr uint8_t kEmptyLateUpdate = 1 << 1;
  static constexpr uint8_t kEmptyFixedUpdate = 1 << 2;
  uint8_t emptyMessages_ = 0;  // frame messages found empty (kEmpty...)
};

}  // namespace engine
