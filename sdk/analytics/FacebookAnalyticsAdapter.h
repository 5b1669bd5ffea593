#pragma once
// FacebookAnalyticsAdapter: hands the events its filters admit to the
// FacebookAnalytics wrapper.
#include <memory>

#include "sdk/analytics/AnalyticsAdapter.h"

namespace Tidekit::Analytics {

class FacebookAnalyticsAdapter final : public FilteredAnalyticsAdapter {
 public:
  /// The adapter with its default filter.
  [[nodiscard]] static std::shared_ptr<FacebookAnalyticsAdapter> CreateDefault();
  [[nodiscard]] std::string_view TypeName() const override { return "FacebookAnalyticsAdapter"; }

 protected:
  void Send(const IEventKey& eventKey, const std::vector<EventValue>& parameters) override;
};

}  // namespace Tidekit::Analytics
