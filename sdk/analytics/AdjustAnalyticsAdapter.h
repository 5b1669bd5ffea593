#pragma once
// AdjustAnalyticsAdapter: hands the events its filters admit to the
// AdjustAnalytics wrapper.
#include <memory>

#include "sdk/analytics/AnalyticsAdapter.h"

namespace Tidekit::Analytics {

class AdjustAnalyticsAdapter final : public FilteredAnalyticsAdapter {
 public:
  /// The adapter with its default filter.
  [[nodiscard]] static std::shared_ptr<AdjustAnalyticsAdapter> CreateDefault();
  [[nodiscard]] std::string_view TypeName() const override { return "AdjustAnalyticsAdapter"; }

 protected:
  void Send(const IEventKey& eventKey, const std::vector<EventValue>& parameters) override;
};

}  // namespace Tidekit::Analytics
