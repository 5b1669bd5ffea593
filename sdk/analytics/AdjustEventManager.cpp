/*
 * Maps event names to attribution tokens from a JSON list and carries over the names in an older
 * event log. Init() reads that log once and registers a callback that writes it back; the lookups
 * work on the list that from_json() filled.
 */
#include "sdk/analytics/AdjustEventManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "sdk/analytics/AnalyticsStore.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace Tidekit::Analytics {

namespace {
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  // Blank text ends here; going on with npos as the start would make substr throw.
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}
}  // namespace

void from_json(const nlohmann::json& j, AdjustEventManager& m) {
  if (!j.contains("adjustEvents")) return;
  // A new list replaces the old one, while JSON without the key leaves the entries as they are.
  m.adjustEvents.clear();
  for (const auto& e : j.at("adjustEvents")) {
    m.adjustEvents.push_back({Trim(e.value("Id", std::string())), e.value("Token", std::string())});
  }
}

void AdjustEventManager::Init() {
  if (isInitialized) return;
  // Set before the engine check, so an Init() without an engine is not repeated later and leaves
  // the log unread.
  isInitialized = true;
  if (!engine::Engine::CurrentOrNull()) return;
  sentEventIds_ = GetSentEventIdsInObsolescence();
  if (sentEventIds_.empty()) return;
  IOUtility::EncryptedPrefs::RegisterSettingsRecord(
      IOUtility::SettingsRecord::AttributionEventLog, [ids = sentEventIds_] {
        AnalyticsStore::SetObject(std::string(EventLogKey), nlohmann::json{{"SentEventIds", ids}});
      });
}

std::set<std::string> AdjustEventManager::GetIds() const {
  std::set<std::string> ids;
  for (const auto& e : adjustEvents) ids.insert(e.Id);
  return ids;
}

// Duplicate names resolve to the first entry. An entry with an empty token still returns a value,
// not nullopt.
std::optional<std::string> AdjustEventManager::GetToken(std::string_view id) const {
  for (const auto& e : adjustEvents)
    if (e.Id == id) return e.Token;
  return std::nullopt;
}

std::vector<std::string> AdjustEventManager::GetSentEventIdsInObsolescence() const {
  std::vector<std::string> out;
  auto log = AnalyticsStore::LoadObject(std::string(EventLogKey));
  if (!log) return out;
  auto it = log->find("SentEventIds");
  if (it == log->end() || !it->is_array()) return out;
  // Entries that are not strings are skipped: ["a", 5] yields only "a".
  for (const auto& name : *it)
    if (name.is_string()) out.push_back(name.get<std::string>());
  return out;
}

}  // namespace Tidekit::Analytics
