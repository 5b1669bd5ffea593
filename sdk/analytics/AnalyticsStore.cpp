#include "sdk/analytics/AnalyticsStore.h"

#include <nlohmann/json.hpp>

#include "engine/app/PlayerPrefs.h"
#include "engine/core/Log.h"

namespace Tidekit::Analytics::AnalyticsStore {

namespace {

std::optional<std::string> LoadText(const std::string& key) {
  auto& prefs = engine::PlayerPrefs::Current();
  if (!prefs.HasKey(key)) return std::nullopt;
  return prefs.GetString(key, "");
}

void SaveText(const std::string& key, const std::string& text) { engine::PlayerPrefs::Current().SetString(key, text); }

}  // namespace

std::optional<nlohmann::json> LoadObject(const std::string& key) {
  auto text = LoadText(key);
  if (!text || text->empty()) return std::nullopt;
  auto j = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    // Keep the unreadable text beside the record, so saving a fresh record
    // under the key does not lose it.
    const std::string aside = key + ".unreadable";
    if (!LoadText(aside)) SaveText(aside, *text);
    engine::Log::Error("AnalyticsStore: the record " + key + " is not readable; starting a new one (kept as " + aside +
                       ")");
    return std::nullopt;
  }
  return j;
}

void SaveObject(const std::string& key, const nlohmann::json& object) { SaveText(key, object.dump()); }

bool LoadBool(const std::string& key, bool defaultValue) {
  auto text = LoadText(key);
  if (!text || text->empty()) return defaultValue;
  return *text == "1";
}

void SaveBool(const std::string& key, bool value) { SaveText(key, value ? "1" : "0"); }

std::string LoadString(const std::string& key, const std::string& defaultValue) {
  auto text = LoadText(key);
  return text && !text->empty() ? *text : defaultValue;
}

void SaveString(const std::string& key, const std::string& value) { SaveText(key, value); }

}  // namespace Tidekit::Analytics::AnalyticsStore
