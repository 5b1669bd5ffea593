#pragma once
// ReengagementNotification: one message that brings the player back, as it
// comes from the remote configuration: what it shows (title, body, badge)
// and when it fires: after a delay ("1d", "90 minutes"), at a time of day
// ("19:00", after the delay's day), optionally repeated ("1dx3": three
// firings a day apart). Validation runs once, on first use, and logs a
// warning naming the text it could not read; only the comparison of the
// first firing with now is made again each time.
//
//   ReengagementNotification n;
//   n.body = "Your patient is waiting!"; n.delay = "1d"; n.repeat = "1dx3";
//   if (n.IsValid(now)) for (int i = 0; i < n.RepeatCount(); ++i) ...
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Clock.h"
#include "sdk/services/TimeSpanSetting.h"

namespace Tidekit::Notifications {

enum class NotificationType { Undefined = -1, Delayed = 0, Timed = 1 };

class ReengagementNotification {
 public:
  static constexpr char RepeatSplitter = 'x';
  /// The count of a repeat written without one ("1d").
  static constexpr int MaxRepeatCount = 100;
  static constexpr const char* DefaultBody = "Tap to play!";
  /// The longest delay or repeat interval taken (a century): a longer one
  /// is refused with a warning, so a firing never runs off the calendar.
  static constexpr double MaxSpanSeconds = 100 * 365.25 * 86400;

  // As configured.
  std::string title;
  std::string body;
  int32_t badge = 0;
  std::string delay;   ///< a time-span text; empty: no delay
  std::string time;    ///< a time of day "HH:mm" or "HH:mm:ss"; empty: none
  std::string repeat;  ///< "<time-span>x<count>"; empty: fires once

  // Filled in by validation.
  double _delay = 0;           ///< seconds
  double _time = 0;            ///< seconds since midnight
  double _repeatInterval = 0;  ///< seconds
  int32_t _repeatCount = 0;
  NotificationType _type = NotificationType::Undefined;
  bool isValid = false;
  bool isValidated = false;

  /// `title`, or `body` when the title is empty.
  [[nodiscard]] std::string Title() const;
  /// "Tap to play!" when the title is empty, otherwise `body`.
  [[nodiscard]] std::string Body() const;
  [[nodiscard]] int32_t Badge() const { return badge; }

  // These validate first.
  [[nodiscard]] double RepeatInterval();
  [[nodiscard]] int32_t RepeatCount();
  [[nodiscard]] NotificationType Type();
  /// The local time of the first firing, seen from `now`: Delayed, now plus
  /// the delay; Timed, the day of (now + delay) at the time of day, or a day
  /// later when that has passed; Undefined, the minimum date.
  [[nodiscard]] engine::DateTime Schedule(engine::DateTime now);
  /// The validation passed and the first firing lies after `now`.
  [[nodiscard]] bool IsValid(engine::DateTime now);
  /// The same, against the running engine's clock.
  [[nodiscard]] engine::DateTime Schedule();
  [[nodiscard]] bool IsValid();
  /// For logs: "[Reengagement: Delayed(1d) - Come back!]" and the like.
  [[nodiscard]] std::string ToString();

  /// Only the first call works: body, then schedule, then repeat, stopping
  /// at the first that fails.
  void Validate();

  /// A time-span text: a number at the start ("-", "." and digits) and a
  /// unit word ("d", "hours", "ms", ...). A number equal to 0 is a zero span
  /// whatever follows. False, with a zero span, when it does not read.
  static bool TryParseTimeSpan(std::string_view text, TimeSpanSetting& span);
  /// "19:00", "7:30:15", "23:59:59.5" as seconds since midnight; hours 0-23,
  /// minutes and seconds 0-59. False for anything else.
  static bool TryParseTimeOfDay(std::string_view text, double& secondsSinceMidnight);

 private:
  bool ValidateBody();
  bool ValidateSchedule();
  bool ValidateRepeat();
};

/// Reads title, body, badge, delay, time and repeat; a member of the wrong
/// kind keeps its default (a badge written "3" reads 3).
void from_json(const nlohmann::json& j, ReengagementNotification& n);
/// The configured members only.
void to_json(nlohmann::json& j, const ReengagementNotification& n);

}  // namespace Tidekit::Notifications
