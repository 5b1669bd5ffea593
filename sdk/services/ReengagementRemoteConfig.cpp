/*
 * Turns JSON text into notification entries and narrows them by time. Parse checks the text and
 * from_json fills the list; GetValidNotifications then shrinks that list in place, so a later call
 * sees only earlier survivors.
 */
#include "sdk/services/ReengagementRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace Tidekit::Notifications {

std::vector<ReengagementNotification> ReengagementRemoteConfig::GetValidNotifications(engine::DateTime now) {
  if (!notifications) return {};
  std::vector<ReengagementNotification> valid;
  // IsValid runs on the stored entry, so the copy pushed here carries the finished validation with
  // it.
  for (auto& n : *notifications)
    if (n.IsValid(now)) valid.push_back(n);
  *notifications = valid;
  return valid;
}

std::vector<ReengagementNotification> ReengagementRemoteConfig::GetValidNotifications() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return GetValidNotifications(e ? e->clock().Now() : engine::DateTime{});
}

std::string ReengagementRemoteConfig::ToString() {
  std::string out = "ReengagementNotifications: ";
  if (notifications)
    for (auto& n : *notifications) out += "\n  " + n.ToString();
  return out;
}

std::optional<ReengagementRemoteConfig> ReengagementRemoteConfig::Parse(const std::string& text) {
  // With exceptions off, malformed text gives a discarded value, which the next line turns into
  // nullopt.
  auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  ReengagementRemoteConfig config;
  from_json(j, config);
  config.Json = text;
  return config;
}

void from_json(const nlohmann::json& j, ReengagementRemoteConfig& c) {
  // Cleared first so a reused object keeps no old entries. An empty array gives an empty list, not
  // an absent one.
  c.notifications.reset();
  if (!j.is_object()) return;
  auto it = j.find("notifications");
  if (it == j.end() || !it->is_array()) return;
  c.notifications.emplace();
  for (const auto& entry : *it) {
    ReengagementNotification n;
    from_json(entry, n);
    c.notifications->push_back(std::move(n));
  }
}

}  // namespace Tidekit::Notifications
