/*
 * Connects the filtered adapter base to the FirebaseAnalytics singleton. The default filter is a
 * name match turned round by NotFilter, so a name added to its list is another exclusion.
 */
#include "sdk/analytics/FirebaseAnalyticsAdapter.h"

#include "sdk/analytics/FirebaseAnalytics.h"

namespace Tidekit::Analytics {

// Everything but the installer registration, an attribution-only event.
std::shared_ptr<FirebaseAnalyticsAdapter> FirebaseAnalyticsAdapter::CreateDefault() {
  auto adapter = std::make_shared<FirebaseAnalyticsAdapter>();
  adapter->AddFilter(
      std::make_shared<NotFilter>(std::make_shared<EventNameFilter>(EventNameFilter{"register_installer"})));
  return adapter;
}

void FirebaseAnalyticsAdapter::Send(const IEventKey& eventKey, const std::vector<EventValue>& parameters) {
  FirebaseAnalytics::Instance().SendEvent(eventKey, parameters);
}

}  // namespace Tidekit::Analytics
