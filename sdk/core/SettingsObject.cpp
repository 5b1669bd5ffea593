/*
 * The non-template half of SettingsObject: finds a class's JSON resource, passes the parsed object
 * to the caller's reader and forwards resets to ProcessStatics. LoadInto reports failure as false,
 * on which the template falls back to a fresh instance.
 */
#include "sdk/core/SettingsObject.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "sdk/core/ProcessStatics.h"

namespace Tidekit::settings_detail {

std::string ResourcePath(std::string_view className) { return "Settings/" + std::string(className); }

bool ResourceExists(std::string_view className) {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e && e->resources().Exists(ResourcePath(className));
}

bool LoadInto(std::string_view className, const std::function<void(const nlohmann::json&)>& read) {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (!e) return false;
  const std::string path = ResourcePath(className);
  engine::JsonLoad load = e->resources().LoadJson(path);
  // Tested before value, so a missing resource stays silent while one that exists but gave no
  // value logs an error.
  if (!load.exists) return false;
  if (!load.value) {
    engine::Log::Error("Settings " + path + " could not be read (" + load.error + "); using the defaults");
    return false;
  }
  if (!load.value->is_object()) {
    engine::Log::Error("Settings " + path + " could not be read (not a JSON object); using the defaults");
    return false;
  }
  try {
    // The reader may throw after filling some fields; returning false makes LoadFromResources
    // discard that half-filled object.
    read(*load.value);
  } catch (const std::exception& ex) {
    engine::Log::Error("Settings " + path + " could not be read (" + ex.what() + "); using the defaults");
    return false;
  }
  return true;
}

void RegisterReset(const void* key, std::function<void()> reset) { ProcessStatics::Register(key, std::move(reset)); }

}  // namespace Tidekit::settings_detail
