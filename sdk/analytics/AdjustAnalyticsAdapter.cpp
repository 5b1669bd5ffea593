#include "sdk/analytics/AdjustAnalyticsAdapter.h"

#include "sdk/analytics/AdjustAnalytics.h"
#include "sdk/analytics/AdjustEventManager.h"

namespace Tidekit::Analytics {

// Events with an event token, except ad revenue: that reaches the
// attribution service through its own ad-revenue call.
std::shared_ptr<AdjustAnalyticsAdapter> AdjustAnalyticsAdapter::CreateDefault() {
  auto adapter = std::make_shared<AdjustAnalyticsAdapter>();
  auto filter = std::make_shared<AndFilter>();
  filter->AddFilter(std::make_shared<EventNameFilter>(AdjustEventManager::Instance().GetIds()));
  filter->AddFilter(std::make_shared<NotFilter>(std::make_shared<EventNameFilter>(EventNameFilter{"ad_revenue_paid"})));
  adapter->AddFilter(filter);
  return adapter;
}

void AdjustAnalyticsAdapter::Send(const IEventKey& eventKey, const std::vector<EventValue>& parameters) {
  AdjustAnalytics::Instance().SendEvent(eventKey, parameters);
}

}  // namespace Tidekit::Analytics
