#pragma once
// Event-key filters: each answers whether an event is meant for one
// analytics service. A filtered adapter asks its filters in order and sends
// when the first one admits the event, so several filters act as an "or";
// AndFilter and NotFilter combine them.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sdk/analytics/EventKey.h"

namespace Tidekit::Analytics {

class EventKeyFilter {
 public:
  virtual ~EventKeyFilter() = default;
  [[nodiscard]] virtual bool IsTargetEventKey(const IEventKey& eventKey) const = 0;
};

using FilterPtr = std::shared_ptr<const EventKeyFilter>;

/// Admits every event.
class AllFilter final : public EventKeyFilter {
 public:
  [[nodiscard]] bool IsTargetEventKey(const IEventKey&) const override { return true; }
};

/// Admits keys without parameters.
class ZeroArgFilter final : public EventKeyFilter {
 public:
  [[nodiscard]] bool IsTargetEventKey(const IEventKey& k) const override { return k.ParameterCount() == 0; }
};

/// Admits keys with exactly one parameter.
class OneArgFilter final : public EventKeyFilter {
 public:
  [[nodiscard]] bool IsTargetEventKey(const IEventKey& k) const override { return k.ParameterCount() == 1; }
};

/// Admits events whose name is in the set (exact, case-sensitive).
class EventNameFilter final : public EventKeyFilter {
 public:
  explicit EventNameFilter(std::set<std::string> eventNames) : eventNames_(std::move(eventNames)) {}
  explicit EventNameFilter(const std::vector<std::string>& eventNames)
      : eventNames_(eventNames.begin(), eventNames.end()) {}
  EventNameFilter(std::initializer_list<std::string> eventNames) : eventNames_(eventNames) {}
  [[nodiscard]] bool IsTargetEventKey(const IEventKey& k) const override { return eventNames_.contains(k.EventName()); }
  [[nodiscard]] const std::set<std::string>& eventNames() const { return eventNames_; }

 private:
  std::set<std::string> eventNames_;
};

/// Admits exactly the given key objects (identity, not name).
class EventKeyListFilter final : public EventKeyFilter {
 public:
  explicit EventKeyListFilter(std::set<const IEventKey*> keys) : keys_(std::move(keys)) {}
  [[nodiscard]] bool IsTargetEventKey(const IEventKey& k) const override { return keys_.contains(&k); }

 private:
  std::set<const IEventKey*> keys_;
};

/// Admits what its inner filter refuses.
class NotFilter final : public EventKeyFilter {
 public:
  explicit NotFilter(FilterPtr inner) : inner_(std::move(inner)) {}
  [[nodiscard]] bool IsTargetEventKey(const IEventKey& k) const override {
    return !inner_ || !inner_->IsTargetEventKey(k);
  }

 private:
  FilterPtr inner_;
};

/// Admits what every member admits (everything when empty); stops at the
/// first refusal. Adding an AndFilter adds its members instead (flattening).
class AndFilter final : public EventKeyFilter {
 public:
  AndFilter() = default;
  explicit AndFilter(std::vector<FilterPtr> filters);
  void AddFilter(FilterPtr filter);
  [[nodiscard]] bool IsTargetEventKey(const IEventKey& k) const override;
  [[nodiscard]] const std::vector<FilterPtr>& filters() const { return filters_; }

 private:
  std::vector<FilterPtr> filters_;
};

struct EventKeyFilterExtensions {
  /// A new AndFilter of the two.
  [[nodiscard]] static std::shared_ptr<AndFilter> And(FilterPtr f1, FilterPtr f2);
  /// A NotFilter of f.
  [[nodiscard]] static std::shared_ptr<NotFilter> Not(FilterPtr f);
};

}  // namespace Tidekit::Analytics
