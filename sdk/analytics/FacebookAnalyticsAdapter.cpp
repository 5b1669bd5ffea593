/*
 * Forwards admitted events to the shared FacebookAnalytics wrapper; the default adapter holds a
 * single AllFilter, so it refuses nothing.
 */
#include "sdk/analytics/FacebookAnalyticsAdapter.h"

#include "sdk/analytics/FacebookAnalytics.h"

namespace Tidekit::Analytics {

std::shared_ptr<FacebookAnalyticsAdapter> FacebookAnalyticsAdapter::CreateDefault() {
  auto adapter = std::make_shared<FacebookAnalyticsAdapter>();
  adapter->AddFilter(std::make_shared<AllFilter>());
  return adapter;
}

void FacebookAnalyticsAdapter::Send(const IEventKey& eventKey, const std::vector<EventValue>& parameters) {
  // Looked up on each send, so no reference to the wrapper is kept.
  FacebookAnalytics::Instance().SendEvent(eventKey, parameters);
}

}  // namespace Tidekit::Analytics
