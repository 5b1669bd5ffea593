/*
 * Treats the filters as alternatives: one that admits the event is enough, and returning there
 * prevents a second send.
 */
#include "sdk/analytics/AnalyticsAdapter.h"

namespace Tidekit::Analytics {

bool FilteredAnalyticsAdapter::SendEventRaw(const IEventKey& eventKey, const std::vector<EventValue>& parameters) {
  for (const FilterPtr& filter : filters_) {
    if (filter->IsTargetEventKey(eventKey)) {
      Send(eventKey, parameters);
      return true;
    }
  }
  return false;
}

}  // namespace Tidekit::Analytics
