/*
 * Turns JSON records into text for the encrypted preference store and back. Reading treats
 * missing, unparsable and non-object text alike, so callers handle one empty case. Saving and
 * deleting commit the store at once, while SetRecord leaves the commit to its caller.
 */
#include "sdk/records/RecordStore.h"

#include "engine/core/Log.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace Tidekit::Records {

using IOUtility::EncryptedPrefs;

std::optional<nlohmann::json> LoadRecord(const std::string& key) {
  const std::string text = EncryptedPrefs::LoadEncryptedString(key, "");
  if (text.empty()) return std::nullopt;
  // With exceptions off, bad text comes back as a discarded value, which is tested below.
  auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  // Arrays and plain values are rejected too, so callers can look up fields by name straight away.
  if (j.is_discarded() || !j.is_object()) {
    engine::Log::Error("Record " + key + " is not readable; starting from a new one");
    return std::nullopt;
  }
  return j;
}

void SaveRecord(const std::string& key, const nlohmann::json& record) {
  EncryptedPrefs::SaveEncryptedString(key, record.dump());
}

void SetRecord(const std::string& key, const nlohmann::json& record) {
  EncryptedPrefs::SetEncryptedString(key, record.dump());
}

void DeleteRecord(const std::string& key) {
  EncryptedPrefs::DeleteEncryptedKey(key);
  EncryptedPrefs::Save();
}

bool HasRecord(const std::string& key) { return EncryptedPrefs::HasEncryptedKey(key); }

}  // namespace Tidekit::Records
