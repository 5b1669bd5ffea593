#pragma once
// LogAnalyticsAdapter: writes every event to the log,
// "AnalyticsEvent:stage_end, level_name=stage_7, success=True".
#include "sdk/analytics/AnalyticsAdapter.h"

namespace Tidekit::Analytics {

class LogAnalyticsAdapter final : public AnalyticsAdapter {
 public:
  bool SendEventRaw(const IEventKey& eventKey, const std::vector<EventValue>& parameters) override;
  [[nodiscard]] std::string_view TypeName() const override { return "LogAnalyticsAdapter"; }
};

}  // namespace Tidekit::Analytics
