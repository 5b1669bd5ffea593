#include "sdk/records/RecordStore.h"

#include "engine/app/PlayerPrefs.h"
#include "engine/core/Log.h"

namespace Tidekit::Records {

std::optional<nlohmann::json> LoadRecord(const std::string& key) {
  auto& prefs = engine::PlayerPrefs::Current();
  if (!prefs.HasKey(key)) return std::nullopt;
  const std::string text = prefs.GetString(key, "");
  if (text.empty()) return std::nullopt;
  auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Log::Error("Record " + key + " is not readable; starting from a new one");
    return std::nullopt;
  }
  return j;
}

void SaveRecord(const std::string& key, const nlohmann::json& record) {
  engine::PlayerPrefs::Current().SetString(key, record.dump());
}

void DeleteRecord(const std::string& key) { engine::PlayerPrefs::Current().DeleteKey(key); }

bool HasRecord(const std::string& key) { return engine::PlayerPrefs::Current().HasKey(key); }

}  // namespace Tidekit::Records
