#pragma once
// TenjinAnalyticsAdapter: the adapter of an attribution service this app
// does not use. It admits its milestone events and sends nothing; the
// analytics manager does not create it.
#include <memory>

#include "sdk/analytics/AnalyticsAdapter.h"

namespace Tidekit::Analytics {

class TenjinAnalyticsAdapter final : public FilteredAnalyticsAdapter {
 public:
  [[nodiscard]] static std::shared_ptr<TenjinAnalyticsAdapter> CreateDefault() {
    auto adapter = std::make_shared<TenjinAnalyticsAdapter>();
    adapter->AddFilter(std::make_shared<EventNameFilter>(
        EventNameFilter{"play_10_times", "ad_impression_5_times", "stage_first_end"}));
    return adapter;
  }
  [[nodiscard]] std::string_view TypeName() const override { return "TenjinAnalyticsAdapter"; }

 protected:
  void Send(const IEventKey&, const std::vector<EventValue>&) override {}
};

}  // namespace Tidekit::Analytics
