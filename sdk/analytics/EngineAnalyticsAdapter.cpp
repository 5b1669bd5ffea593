/*
 * Forwards admitted events to the engine's analytics service, pairing the key's parameter names
 * with the values by position. The service is chosen once, at construction, and without one Send
 * does nothing.
 */
#include "sdk/analytics/EngineAnalyticsAdapter.h"

#include "sdk/platform/ServiceSlot.h"

namespace Tidekit::Analytics {

EngineAnalyticsAdapter::EngineAnalyticsAdapter(std::shared_ptr<Platform::IEngineAnalyticsService> service)
    : service_(service ? std::move(service) : Platform::ServiceSlot<Platform::IEngineAnalyticsService>::Get()) {}

// The AllFilter is added here and not in the constructor, so an adapter built directly starts
// without it.
std::shared_ptr<EngineAnalyticsAdapter> EngineAnalyticsAdapter::CreateDefault() {
  auto adapter = std::make_shared<EngineAnalyticsAdapter>();
  adapter->AddFilter(std::make_shared<AllFilter>());
  return adapter;
}

Platform::EngineAnalyticsParameters EngineAnalyticsAdapter::CreateParameters(
    const IEventKey& eventKey, const std::vector<EventValue>& parameters) {
  Platform::EngineAnalyticsParameters out;
  const auto& names = eventKey.ParameterNames();
  out.reserve(names.size());
  // Stops at the shorter list: three names with two values give two pairs.
  for (size_t i = 0; i < names.size() && i < parameters.size(); ++i) out.emplace_back(names[i], parameters[i]);
  return out;
}

void EngineAnalyticsAdapter::Send(const IEventKey& eventKey, const std::vector<EventValue>& parameters) {
  if (!service_) return;
  // Events without values use the overload that takes only the name.
  if (parameters.empty())
    service_->CustomEvent(eventKey.EventName());
  else
    service_->CustomEvent(eventKey.EventName(), CreateParameters(eventKey, parameters));
}

}  // namespace Tidekit::Analytics
