/*
 * Reads and writes the rating record as JSON and turns its stored text time into a DateTime,
 * tolerating missing or mistyped members.
 */
#include "sdk/services/RateData.h"

#include <nlohmann/json.hpp>

namespace Tidekit::Store::Rate {
namespace {

// The time used when none can be read; it makes an unanswered record look changed very long ago.
constexpr engine::DateTime kMinDate{-62135596800LL * 1000000};

// A fraction such as 2.5 or a quoted "3" is not an integer and gives the fallback, which from_json
// sets to the field's present value.
int IntMember(const nlohmann::json& j, const char* key, int fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return fallback;
  return it->get<int>();
}

}  // namespace

engine::DateTime RateData::ChangedStateDateTime() const {
  return engine::DateTime::ParseCompact(changedStateDateTime).value_or(kMinDate);
}

void from_json(const nlohmann::json& j, RateData& d) {
  if (!j.is_object()) return;
  d.State = IntMember(j, "State", d.State);
  d.RateScore = IntMember(j, "RateScore", d.RateScore);
  d.CountToShow = IntMember(j, "CountToShow", d.CountToShow);
  if (auto it = j.find("changedStateDateTime"); it != j.end() && it->is_string())
    d.changedStateDateTime = it->get<std::string>();
}

void to_json(nlohmann::json& j, const RateData& d) {
  j = nlohmann::json{{"State", d.State},
                     {"RateScore", d.RateScore},
                     {"CountToShow", d.CountToShow},
                     {"changedStateDateTime", d.changedStateDateTime}};
}

}  // namespace Tidekit::Store::Rate
