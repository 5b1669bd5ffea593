/*
 * Keeps analytics state in EncryptedPrefs as booleans, strings and JSON text, using dump to write
 * an object and parse to read it back. LoadObject hands out either a JSON object or nothing, so
 * its callers need no check for arrays, plain numbers or broken text. SaveObject and SetObject
 * write the same text and differ only in the store call they use.
 */
#include "sdk/analytics/AnalyticsStore.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace Tidekit::Analytics::AnalyticsStore {

using IOUtility::EncryptedPrefs;

std::optional<nlohmann::json> LoadObject(const std::string& key) {
  const std::string text = EncryptedPrefs::LoadEncryptedString(key, "");
  if (text.empty()) return std::nullopt;
  // With exceptions off, broken text gives a discarded value, so one test below covers it together
  // with valid JSON of another kind, such as [1,2].
  auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    // Keep the unreadable text beside the record, so saving a fresh record
    // under the key does not lose it.
    const std::string aside = key + ".unreadable";
    // The first unreadable text wins: if the aside key is already taken, a later one does not
    // overwrite it.
    if (!EncryptedPrefs::HasEncryptedKey(aside)) EncryptedPrefs::SaveEncryptedString(aside, text);
    engine::Log::Error("AnalyticsStore: the record " + key + " is not readable; starting a new one (kept as " + aside +
                       ")");
    return std::nullopt;
  }
  return j;
}

void SaveObject(const std::string& key, const nlohmann::json& object) {
  EncryptedPrefs::SaveEncryptedString(key, object.dump());
}

void SetObject(const std::string& key, const nlohmann::json& object) {
  EncryptedPrefs::SetEncryptedString(key, object.dump());
}

bool LoadBool(const std::string& key, bool defaultValue) {
  return EncryptedPrefs::LoadEncryptedBool(key, defaultValue);
}

void SaveBool(const std::string& key, bool value) { EncryptedPrefs::SaveEncryptedBool(key, value); }

std::string LoadString(const std::string& key, const std::string& defaultValue) {
  return EncryptedPrefs::LoadEncryptedString(key, defaultValue);
}

void SaveString(const std::string& key, const std::string& value) { EncryptedPrefs::SaveEncryptedString(key, value); }

}  // namespace Tidekit::Analytics::AnalyticsStore
