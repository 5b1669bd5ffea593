#pragma once
// The SDK's records (user data, ad data, stage records, achievements) as JSON
// texts under their keys in the encrypted preference store. Main thread only.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Tidekit::Records {

/// The stored JSON under `key`; nothing when absent or not an object (a
/// broken record is logged and reads as absent, so the caller starts fresh;
/// the stored text stays until the record is saved again).
[[nodiscard]] std::optional<nlohmann::json> LoadRecord(const std::string& key);
/// Stores `record` under `key` and commits the store.
void SaveRecord(const std::string& key, const nlohmann::json& record);
/// Stores without committing (inside the store's write-back of SDK records).
void SetRecord(const std::string& key, const nlohmann::json& record);
void DeleteRecord(const std::string& key);
[[nodiscard]] bool HasRecord(const std::string& key);

}  // namespace Tidekit::Records
