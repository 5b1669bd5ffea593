#pragma once
// TimeSpanSetting: a configurable length of time, written as an amount of one
// unit ("5 Seconds", "2 Days"), the form in which the SDK's interval settings
// are edited. Converts to seconds by its unit.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Tidekit {

struct TimeSpanSetting {
  enum class Unit { Weeks = 0, Days = 1, Hours = 2, Minutes = 3, Seconds = 4, Milliseconds = 5 };

  Unit unit = Unit::Seconds;
  float amount = 0;

  TimeSpanSetting() = default;
  TimeSpanSetting(Unit u, float a) : unit(u), amount(a) {}
  [[nodiscard]] static TimeSpanSetting FromSeconds(float seconds) { return {Unit::Seconds, seconds}; }

  /// The span in seconds; an unknown unit reads as seconds.
  [[nodiscard]] double TotalSeconds() const;
  /// The span as a time-span text: "[-][d.]hh:mm:ss[.fffffff]".
  [[nodiscard]] std::string ToString() const;
};

/// A span of seconds in the time-span text form, e.g. 90 s -> "00:01:30",
/// 1.5 days -> "1.12:00:00".
[[nodiscard]] std::string FormatTimeSpan(double seconds);

/// Reads the JSON form {"unit": "Seconds" (or 4), "amount": 5} into `s`;
/// missing members keep their values. A value that is no object, a unit that
/// names none of the six, or an amount that is no number or beyond a float
/// leaves the whole setting as it was and returns false (the settings
/// readers warn, naming the field). Never throws.
[[nodiscard]] bool ReadJsonField(const nlohmann::json& j, TimeSpanSetting& s);
/// nlohmann's form of ReadJsonField: an unreadable value logs a warning and
/// keeps the setting as it was.
void from_json(const nlohmann::json& j, TimeSpanSetting& s);
void to_json(nlohmann::json& j, const TimeSpanSetting& s);

}  // namespace Tidekit
