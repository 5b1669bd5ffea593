#pragma once
// The analytics records and flags in the SDK's encrypted preference store:
// JSON objects (the event log, the attribution record, the older Adjust
// log), the "adjust_id" flag and the stored installer name. Main thread.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Tidekit::Analytics::AnalyticsStore {

/// The object stored under `key`; nothing when absent. A stored text that
/// is not a JSON object is logged once and reads as absent; it is left in
/// the store untouched until the record is saved again.
[[nodiscard]] std::optional<nlohmann::json> LoadObject(const std::string& key);
/// Stores the object and commits the store.
void SaveObject(const std::string& key, const nlohmann::json& object);
/// Stores the object without committing (inside a multi-key scope, such
/// as the store's write-back of the SDK records).
void SetObject(const std::string& key, const nlohmann::json& object);
[[nodiscard]] bool LoadBool(const std::string& key, bool defaultValue);
void SaveBool(const std::string& key, bool value);
[[nodiscard]] std::string LoadString(const std::string& key, const std::string& defaultValue);
void SaveString(const std::string& key, const std::string& value);

}  // namespace Tidekit::Analytics::AnalyticsStore
