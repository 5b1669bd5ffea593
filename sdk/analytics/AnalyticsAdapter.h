#pragma once
// Analytics adapters turn an event key with its values into a call on one
// analytics service. Every adapter has the typed sends, one per key arity;
// they box the values in order and call the raw send. A filtered adapter
// first asks its filters whether the event is meant for its service.
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "sdk/analytics/EventKey.h"
#include "sdk/analytics/EventKeyFilter.h"

namespace Tidekit::Analytics {

/// Marker of every adapter.
class IAdapter {
 public:
  virtual ~IAdapter() = default;
};

class AnalyticsAdapter : public IAdapter {
 public:
  template <class... Ts>
  bool SendEvent(const EventKey<Ts...>& eventKey, const std::type_identity_t<Ts>&... values) {
    return SendEventRaw(eventKey, EventKey<Ts...>::BoxValues(values...));
  }
  /// The raw send: the values boxed in parameter order. True when the event
  /// went to the service.
  virtual bool SendEventRaw(const IEventKey& eventKey, const std::vector<EventValue>& parameters) = 0;
  /// The adapter's class name, for warnings.
  [[nodiscard]] virtual std::string_view TypeName() const = 0;
};

class FilteredAnalyticsAdapter : public AnalyticsAdapter {
 public:
  /// Appends the filters in order.
  void AddFilter(std::initializer_list<FilterPtr> filters) {
    for (const auto& f : filters) AddFilter(f);
  }
  void AddFilter(FilterPtr filter) {
    if (filter) filters_.push_back(std::move(filter));
  }
  [[nodiscard]] const std::vector<FilterPtr>& filters() const { return filters_; }

  /// At the first filter that admits the event: Send() once, true. No
  /// filter admits it (or there are none): false, nothing sent.
  bool SendEventRaw(const IEventKey& eventKey, const std::vector<EventValue>& parameters) final;

 protected:
  /// Talks to the service.
  virtual void Send(const IEventKey& eventKey, const std::vector<EventValue>& parameters) = 0;

 private:
  std::vector<FilterPtr> filters_;
};

}  // namespace Tidekit::Analytics
