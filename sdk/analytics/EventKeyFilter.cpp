/*
 * Builds combined filters and evaluates them. Members enter an AndFilter through AddFilter, from
 * its constructor as well as from And, so nulls and nesting are handled in one place.
 */
#include "sdk/analytics/EventKeyFilter.h"

namespace Tidekit::Analytics {

AndFilter::AndFilter(std::vector<FilterPtr> filters) {
  for (auto& f : filters) AddFilter(std::move(f));
}

void AndFilter::AddFilter(FilterPtr filter) {
  if (!filter) return;
  if (auto* nested = dynamic_cast<const AndFilter*>(filter.get())) {
    // Copies the members held now; a filter added to the nested one later does not reach this one.
    for (const FilterPtr& member : nested->filters_) filters_.push_back(member);
    return;
  }
  filters_.push_back(std::move(filter));
}

bool AndFilter::IsTargetEventKey(const IEventKey& k) const {
  for (const FilterPtr& f : filters_)
    if (!f->IsTargetEventKey(k)) return false;
  return true;
}

std::shared_ptr<AndFilter> EventKeyFilterExtensions::And(FilterPtr f1, FilterPtr f2) {
  auto out = std::make_shared<AndFilter>();
  out->AddFilter(std::move(f1));
  out->AddFilter(std::move(f2));
  return out;
}

std::shared_ptr<NotFilter> EventKeyFilterExtensions::Not(FilterPtr f) {
  return std::make_shared<NotFilter>(std::move(f));
}

}  // namespace Tidekit::Analytics
