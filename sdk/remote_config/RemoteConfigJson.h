#pragma once
// RemoteConfigJson: the base of settings that arrive as one JSON text under
// one remote key, read with RemoteConfigManager::GetJson<T>. T maps its
// fields with nlohmann-json (from_json); the raw text and the key it came
// from are kept beside them.
//
//   struct Reengagement : RemoteConfigJson { std::vector<Entry> entries; };
//   void from_json(const nlohmann::json& j, Reengagement& r);
//   auto r = RemoteConfigManager::Instance().GetJson<Reengagement>("reengagement", {});
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "sdk/remote_config/RemoteConfigManager.h"

namespace Tidekit::RemoteConfig {

struct RemoteConfigJson {
  std::string Json;       ///< the raw text
  std::string ConfigKey;  ///< the key it came from
};

template <class T>
T RemoteConfigManager::GetJson(const std::string& key, T defaultValue) {
  static_assert(std::is_base_of_v<RemoteConfigJson, T>, "GetJson reads types derived from RemoteConfigJson");
  const std::string text = GetString(key, "");
  if (text.empty()) return defaultValue;
  auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || j.is_null()) {
    engine::Log::Warning("RemoteConfigManager.GetJson: the value of " + key + " is not JSON; using the default");
    return defaultValue;
  }
  T result{};
  try {
    from_json(j, result);
  } catch (const std::exception& ex) {
    engine::Log::Warning("RemoteConfigManager.GetJson: the value of " + key + " does not fit: " + ex.what() +
                         "; using the default");
    return defaultValue;
  }
  result.Json = text;
  result.ConfigKey = key;
  return result;
}

template <class T>
T RemoteConfigManager::GetResource(const std::string& key, T defaultValue) {
  const std::string path = GetString(key, "");
  if (path.empty() || !engine::Engine::CurrentOrNull()) return defaultValue;
  auto& resources = engine::Engine::Current().resources();
  if constexpr (std::is_same_v<T, std::string>) {
    return resources.LoadText(path).value_or(defaultValue);
  } else {
    auto loaded = resources.LoadJson(path);
    if (!loaded.value) return defaultValue;
    T result{};
    try {
      from_json(*loaded.value, result);
    } catch (const std::exception&) {
      return defaultValue;
    }
    return result;
  }
}

}  // namespace Tidekit::RemoteConfig
