#pragma once
// FirebaseAnalyticsAdapter: hands the events its filters admit to the
// FirebaseAnalytics wrapper.
#include <memory>

#include "sdk/analytics/AnalyticsAdapter.h"

namespace Tidekit::Analytics {

class FirebaseAnalyticsAdapter final : public FilteredAnalyticsAdapter {
 public:
  /// The adapter with its default filter.
  [[nodiscard]] static std::shared_ptr<FirebaseAnalyticsAdapter> CreateDefault();
  [[nodiscard]] std::string_view TypeName() const override { return "FirebaseAnalyticsAdapter"; }

 protected:
  void Send(const IEventKey& eventKey, const std::vector<EventValue>& parameters) override;
};

}  // namespace Tidekit::Analytics
