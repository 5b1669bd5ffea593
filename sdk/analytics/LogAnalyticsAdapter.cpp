/*
 * Builds one log line from an event's name and its values, and reports success for every event.
 */
#include "sdk/analytics/LogAnalyticsAdapter.h"

#include "engine/core/Log.h"

namespace Tidekit::Analytics {

bool LogAnalyticsAdapter::SendEventRaw(const IEventKey& eventKey, const std::vector<EventValue>& parameters) {
  std::string text = "AnalyticsEvent:" + eventKey.EventName();
  const auto& names = eventKey.ParameterNames();
  for (size_t i = 0; i < parameters.size(); ++i) {
    text += ", ";
    // Values beyond the names are logged with an empty name, as in ", =5".
    text += i < names.size() ? names[i] : std::string();
    text += '=';
    text += ToText(parameters[i]);
  }
  engine::Log::Info(text);
  return true;
}

}  // namespace Tidekit::Analytics
