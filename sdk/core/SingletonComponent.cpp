/*
 * Stateless forwards to the engine's logging, object creation, destruction and scene-load calls.
 */
#include "sdk/core/SingletonComponent.h"

#include "engine/core/Log.h"

namespace Tidekit::singleton_detail {

void LogCreate(std::string_view className) { engine::Log::Info("Create singleton object: " + std::string(className)); }

// Leaves two log entries for one failure: a warning that the lookup found nothing and an error
// that creation was not possible either.
void LogCannotCreate(std::string_view className) {
  engine::Log::Warning("Can't find singleton object: " + std::string(className));
  engine::Log::Error("Can't create singleton object: " + std::string(className));
}

// False while there is no current engine.
bool EngineRunning() { return engine::Engine::CurrentOrNull() != nullptr; }

void DestroyComponent(engine::Component& c) { engine::Destroy(c); }

engine::GameObject& CreateObject(std::string_view name) { return engine::GameObject::Create(std::string(name)); }

void KeepAcrossLoads(engine::GameObject& go) { engine::DontDestroyOnLoad(go); }

}  // namespace Tidekit::singleton_detail
