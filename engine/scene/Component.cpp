/*
 * Connects components to their object and the engine. Switching a behaviour sends OnEnable or
 * OnDisable through its GameObject, and routines are handed to the engine's scheduler with the
 * behaviour as host.
 */
#include "engine/scene/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Behaviour::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  ObjectRegistry::BumpSceneRevision();
  GameObject& go = gameObject();
  // Here only the flag is stored. When the object is later activated and the behaviour awoken,
  // GameObject reads the flag to decide on OnEnable.
  if (!go.activeInHierarchy() || !awoken_) return;
  // enabledCalled_ keeps the two messages paired, so nested switches inside a callback do not send
  // one twice.
  if (enabled && !enabledCalled_ && !isDestroyRequested()) go.SendEnable(*this);
  if (!enabled && enabledCalled_) go.SendDisable(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

bool Behaviour::isDestroyRequested() const { return destroyRequested_ || gameObject().isPendingDestroy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return StartRoutine(std::make_shared<Routine>(std::move(routine)));
}

RoutineHandle Behaviour::StartRoutine(std::shared_ptr<Steps> steps) {
  if (!gameObject().activeInHierarchy()) {
    Log::Error("Routine couldn't be started because the game object '" + gameObject().name() + "' is inactive!");
    // The empty handle reports not running, and stopping it does nothing.
    return {};
  }
  return Engine::Current().routines().Start(*this, std::move(steps));
}

void Behaviour::StopAllRoutines() { Engine::Current().routines().StopAll(*this); }

}  // namespace engine
