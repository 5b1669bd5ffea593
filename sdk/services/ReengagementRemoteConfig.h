#pragma once
// ReengagementRemoteConfig: the re-engagement notifications as the remote
// value "reengagement" holds them (and the settings' default JSON):
//
//   {"notifications": [
//     {"title": "", "body": "Your patient is waiting!", "badge": 1, "delay": "1d"},
//     {"body": "Evening clinic is open", "time": "19:00", "repeat": "1dx7"}]}
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"  // RemoteConfigJson.h logs without including it
#include "sdk/remote_config/RemoteConfigJson.h"
#include "sdk/services/ReengagementNotification.h"

namespace Tidekit::Notifications {

struct ReengagementRemoteConfig : RemoteConfig::RemoteConfigJson {
  /// Absent when the JSON has no "notifications" array.
  std::optional<std::vector<ReengagementNotification>> notifications;

  /// The entries still valid at `now`; the others are dropped from
  /// `notifications` for good. Empty when there is no list.
  std::vector<ReengagementNotification> GetValidNotifications(engine::DateTime now);
  /// The same against the running engine's clock.
  std::vector<ReengagementNotification> GetValidNotifications();
  /// "ReengagementNotifications: " and one indented line per entry.
  [[nodiscard]] std::string ToString();

  /// Parses a JSON text; nothing when it is not a JSON object.
  [[nodiscard]] static std::optional<ReengagementRemoteConfig> Parse(const std::string& text);
};

/// An entry that is not an object is read as an empty (invalid) entry.
void from_json(const nlohmann::json& j, ReengagementRemoteConfig& c);

}  // namespace Tidekit::Notifications
