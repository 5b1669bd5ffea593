#pragma once
// RateData: the rating prompt's record, kept in the encrypted store under
// "RateData" as the JSON of its fields: the state, the last score, how
// often the prompt was answered or dismissed, and when the state changed.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Clock.h"

namespace Tidekit::Store::Rate {

enum class RateState { Unrated = 0, Rated = 1, Refusal = 2 };

struct RateData {
  static constexpr const char* DateTimeFormat = "yyyyMMddHHmmss";
  /// Kept as its number; a number that names no state is kept as it is.
  int State = static_cast<int>(RateState::Unrated);
  int RateScore = 0;
  int CountToShow = 0;
  /// Local time, "yyyyMMddHHmmss"; empty before the first change.
  std::string changedStateDateTime;

  /// The time of the last change; the minimum date when empty or unreadable.
  [[nodiscard]] engine::DateTime ChangedStateDateTime() const;
};

/// Members of the wrong kind keep their defaults.
void from_json(const nlohmann::json& j, RateData& d);
void to_json(nlohmann::json& j, const RateData& d);

}  // namespace Tidekit::Store::Rate
