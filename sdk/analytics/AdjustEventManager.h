#pragma once
// AdjustEventManager: which analytics events go to the attribution service,
// and under which event token. Loaded from "Settings/AdjustEventManager":
//
//   {"adjustEvents": [{"Id": "stage_first_end", "Token": "abc123"}, ...]}
//
// It also reads the older log of events sent to the attribution service
// ("AdjustEventLog"), which seeds the analytics manager's own log once.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sdk/core/SettingsObject.h"

namespace Tidekit::Analytics {

class AdjustEventManager final : public SettingsObject<AdjustEventManager> {
 public:
  static constexpr std::string_view ClassName = "AdjustEventManager";
  static constexpr std::string_view EventLogKey = "AdjustEventLog";

  struct AdjustEvent {
    std::string Id;     ///< an event name, trimmed of surrounding spaces
    std::string Token;  ///< the attribution service's token for it
  };

  std::vector<AdjustEvent> adjustEvents;

  /// Marks the settings initialised and registers the older log with the
  /// store's write-back of the SDK records.
  void Init() override;

  /// The configured event names.
  [[nodiscard]] std::set<std::string> GetIds() const;
  /// The token of the first entry named exactly `id`.
  [[nodiscard]] std::optional<std::string> GetToken(std::string_view id) const;
  /// The names in the older log; empty when there is none.
  [[nodiscard]] std::vector<std::string> GetSentEventIdsInObsolescence() const;

  friend void from_json(const nlohmann::json& j, AdjustEventManager& m);

 private:
  std::vector<std::string> sentEventIds_;  // the older log, as read at Init
};

}  // namespace Tidekit::Analytics
