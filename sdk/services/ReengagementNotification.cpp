/*
 * Turns a notification written as texts (delay, time of day, repeat) into a moment to fire, a
 * repeat interval and a count. The texts are parsed once, by Validate, on the first call that
 * needs a result; the accessors, Schedule, IsValid and ToString all go through it. The texts must
 * therefore be complete before the first such call, as later changes are not parsed. Schedule then
 * works from the parsed numbers and the given time alone.
 */
#include "sdk/services/ReengagementNotification.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Tidekit::Notifications {
namespace {

// Returned by Schedule when there is no usable type; it is never later than the present, so
// IsValid rejects it.
constexpr engine::DateTime kMinDate{-62135596800LL * 1000000};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsOneOf(const std::string& word, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (word == w) return true;
  return false;
}

/// The whole text as a decimal number ("1", "-2", "1.5", ".5").
bool ParseDecimal(std::string_view text, double& out) {
  if (text.empty()) return false;
  // strtod needs a terminated string, which a view does not promise, hence the copy.
  std::string s(text);
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // Stopping early means that something is left over, as in "1-2" or "1.2.3"; a number too large
  // for a double becomes infinite and is refused too.
  return end == s.c_str() + s.size() && std::isfinite(out);
}

/// Digits only, within int range; "07" reads 7.
bool ParseDigits(std::string_view text, int& out) {
  // Nine digits always fit an int.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

/// The whole text as an integer, sign allowed; nothing read gives 0.
int32_t ParseCount(std::string_view text, bool& ok) {
  int64_t n = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Anything after the number fails, so "3x" and "1.5" are no counts, and neither is "+3", since
  // from_chars takes no plus sign. Reading into 64 bits lets the int32 range be tested before
  // narrowing.
  ok = !text.empty() && ec == std::errc() && p == text.data() + text.size() && n >= INT32_MIN && n <= INT32_MAX;
  return ok ? static_cast<int32_t>(n) : 0;
}

engine::DateTime EngineNow() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? e->clock().Now() : engine::DateTime{};
}

}  // namespace

// Splits the text into a leading number and a unit: "1.5 Hours" gives 1.5 and "hours". On failure
// span is left at zero seconds. Negative spans are accepted here; the callers turn them down.
bool ReengagementNotification::TryParseTimeSpan(std::string_view text, TimeSpanSetting& span) {
  span = TimeSpanSetting{TimeSpanSetting::Unit::Seconds, 0};
  std::string_view t = Trim(text);
  size_t n = 0;
  while (n < t.size() && (t[n] == '-' || t[n] == '.' || (t[n] >= '0' && t[n] <= '9'))) ++n;
  double value = 0;
  if (!ParseDecimal(t.substr(0, n), value)) return false;
  // Zero needs no unit, so "0" is accepted while "30" fails for want of one. Whatever follows a
  // zero is not looked at.
  if (value == 0) return true;
  if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return false;  // a span holds a float
  std::string rest;
  // Dots are dropped so that an abbreviation may end in one: "10 min." reads as minutes.
  for (char c : t.substr(n))
    if (c != '.') rest += c;
  const std::string unit = Lower(Trim(rest));
  using U = TimeSpanSetting::Unit;
  U u;
  if (IsOneOf(unit, {"w", "week", "weeks"})) {
    u = U::Weeks;
  } else if (IsOneOf(unit, {"d", "day", "days"})) {
    u = U::Days;
  } else if (IsOneOf(unit, {"h", "hour", "hours"})) {
    u = U::Hours;
  } else if (IsOneOf(unit, {"m", "min", "mins", "minute", "minutes"})) {
    u = U::Minutes;
  } else if (IsOneOf(unit, {"s", "sec", "secs", "second", "seconds"})) {
    u = U::Seconds;
  } else if (IsOneOf(unit, {"ms", "msec", "msecs", "msecond", "mseconds", "millisec", "millisecs", "millisecond",
                            "milliseconds"})) {
    u = U::Milliseconds;
  } else {
    return false;
  }
  span = TimeSpanSetting{u, static_cast<float>(value)};
  return true;
}

// Takes hours and minutes with optional seconds: "9:30" gives 34200 and "15:04:05.25" gives
// 54245.25. A lone hour is refused, as is "24:00". The result is written only on success.
bool ReengagementNotification::TryParseTimeOfDay(std::string_view text, double& secondsSinceMidnight) {
  std::string_view t = Trim(text);
  int parts[3] = {0, 0, 0};
  double fraction = 0;
  int count = 0;
  while (count < 3) {
    size_t colon = t.find(':');
    std::string_view piece = t.substr(0, colon);
    if (count == 2) {
      // Seconds may carry a fraction: "15.25".
      size_t dot = piece.find('.');
      if (dot != std::string_view::npos) {
        std::string_view digits = piece.substr(dot + 1);
        if (digits.empty() || digits.size() > 7) return false;
        int f = 0;
        if (!ParseDigits(digits, f)) return false;
        // Scaled by the number of digits, so "25" is 0.25 and "05" is 0.05.
        fraction = f / std::pow(10.0, static_cast<double>(digits.size()));
        piece = piece.substr(0, dot);
      }
    }
    // An empty piece fails here, which rules out "9:" and ":30"; so does a space next to the
    // colon.
    if (!ParseDigits(piece, parts[count])) return false;
    ++count;
    if (colon == std::string_view::npos) break;
    t = t.substr(colon + 1);
    if (count == 3) return false;  // a fourth part
  }
  if (count < 2) return false;
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return false;
  secondsSinceMidnight = parts[0] * 3600.0 + parts[1] * 60.0 + parts[2] + fraction;
  return true;
}

// Without a title the body moves up into the title's place, and Body then supplies DefaultBody.
// Neither calls Validate, so the body may still carry its outer spaces.
std::string ReengagementNotification::Title() const { return title.empty() ? body : title; }

std::string ReengagementNotification::Body() const { return title.empty() ? std::string(DefaultBody) : body; }

double ReengagementNotification::RepeatInterval() {
  Validate();
  return _repeatInterval;
}

int32_t ReengagementNotification::RepeatCount() {
  Validate();
  return _repeatCount;
}

NotificationType ReengagementNotification::Type() {
  Validate();
  return _type;
}

// Delayed counts from now. Timed uses the delay only to choose the day: at 10:00, a delay of "1
// day" and a time of "9:00" give tomorrow at 9:00, not the day after.
engine::DateTime ReengagementNotification::Schedule(engine::DateTime now) {
  Validate();
  switch (_type) {
    case NotificationType::Delayed: return now.AddSeconds(_delay);
    case NotificationType::Timed: {
      engine::DateTime at = now.AddSeconds(_delay).Date().AddSeconds(_time);
      // A moment that is not ahead any more fires the next day.
      if (at <= now) at = at.AddDays(1);
      return at;
    }
    case NotificationType::Undefined: return kMinDate;
  }
  return kMinDate;
}

bool ReengagementNotification::IsValid(engine::DateTime now) {
  Validate();
  // The moment must lie strictly ahead, so a delay of "0" without a time is not valid.
  return isValid && Schedule(now) > now;
}

engine::DateTime ReengagementNotification::Schedule() { return Schedule(EngineNow()); }

bool ReengagementNotification::IsValid() { return IsValid(EngineNow()); }

// The parsed type and count choose the form, but the texts are printed as they were written.
std::string ReengagementNotification::ToString() {
  Validate();
  if (_type == NotificationType::Delayed && _repeatCount == 1)
    return "[Reengagement: Delayed(" + delay + ") - " + body + "]";
  if (_type == NotificationType::Delayed && _repeatCount >= 2)
    return "[Reengagement: Delayed(" + delay + " " + repeat + ") - " + body + "]";
  if (_type == NotificationType::Timed && _repeatCount == 1)
    return "[Reengagement: Timed(" + delay + "+" + time + ") - " + body + "]";
  if (_type == NotificationType::Timed && _repeatCount >= 2)
    return "[Reengagement: Timed(" + delay + "+" + time + " " + repeat + ") - " + body + "]";
  return "[Reengagement: Undefined]";
}

void ReengagementNotification::Validate() {
  if (isValidated) return;
  // Set before the checks, so a failed validation is not repeated and its warnings are logged
  // once.
  isValidated = true;
  // Stops at the first failure; the parts after it are not parsed and their results keep the
  // values they had.
  isValid = ValidateBody() && ValidateSchedule() && ValidateRepeat();
}

bool ReengagementNotification::ValidateBody() {
  // Trimmed in place, so a body of spaces alone counts as empty, and later readers and to_json get
  // the trimmed text.
  body = std::string(Trim(body));
  return !body.empty();
}

bool ReengagementNotification::ValidateSchedule() {
  if (!delay.empty()) {
    TimeSpanSetting span;
    if (!TryParseTimeSpan(delay, span) || span.TotalSeconds() < 0) {
      engine::Log::Warning("Fail to parse delay for " + delay);
      return false;
    }
    // A text can parse and still be far too long: "99999 weeks" is over nineteen centuries.
    if (span.TotalSeconds() > MaxSpanSeconds) {
      engine::Log::Warning("The delay " + delay + " is longer than a century; the notification is not scheduled");
      return false;
    }
    _delay = span.TotalSeconds();
  }
  // No time means a plain delay, even when the delay is empty too.
  if (time.empty()) {
    _type = NotificationType::Delayed;
    return true;
  }
  double seconds = 0;
  if (TryParseTimeOfDay(time, seconds)) {
    _type = NotificationType::Timed;
    _time = seconds;
    return true;
  }
  engine::Log::Warning("Fail to parse time for " + time);
  _type = NotificationType::Undefined;
  return false;
}

bool ReengagementNotification::ValidateRepeat() {
  if (repeat.empty()) {
    _repeatCount = 1;
    return true;
  }
  // Kept in a named string because the views taken below point into it.
  const std::string lowered = Lower(repeat);
  const size_t split = lowered.find(RepeatSplitter);
  TimeSpanSetting span;
  // Without a splitter, split is npos and substr takes the whole text. Zero is refused here,
  // unlike for the delay, since a repeat needs time between its firings.
  if (!TryParseTimeSpan(std::string_view(lowered).substr(0, split), span) || span.TotalSeconds() <= 0) {
    engine::Log::Warning("Fail to parse repeat interval for " + repeat);
    return false;
  }
  if (span.TotalSeconds() > MaxSpanSeconds) {
    engine::Log::Warning("The repeat interval of " + repeat +
                         " is longer than a century; the notification is not scheduled");
    return false;
  }
  _repeatInterval = span.TotalSeconds();
  // An interval alone repeats up to MaxRepeatCount, with a warning; a count after the splitter
  // sets the limit instead.
  if (split == std::string::npos) {
    _repeatCount = MaxRepeatCount;
    engine::Log::Warning("Repeat Count " + std::to_string(MaxRepeatCount) + "(MaxRepeatCount) is not recomended");
    return true;
  }
  // Pieces after the second are ignored.
  std::string_view second = std::string_view(lowered).substr(split + 1);
  second = Trim(second.substr(0, second.find(RepeatSplitter)));
  bool ok = false;
  const int32_t count = ParseCount(second, ok);
  if (ok && count >= 1) {
    _repeatCount = count;
    return true;
  }
  // The count shown is 0 when the text was not a whole number within range, otherwise the number
  // read, such as -2.
  engine::Log::Warning("The repeat count[" + std::to_string(count) + "] is invalid");
  return false;
}

namespace {

// Lets a text field be given as a number: 30 becomes "30" and 1.5 becomes "1.5". Null, booleans,
// arrays and objects give the fallback.
std::string TextMember(const nlohmann::json& j, const char* key, const std::string& fallback) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return std::to_string(it->get<long long>());
  if (it->is_number()) return it->dump();
  return fallback;
}

}  // namespace

void from_json(const nlohmann::json& j, ReengagementNotification& n) {
  if (!j.is_object()) return;
  n.title = TextMember(j, "title", n.title);
  n.body = TextMember(j, "body", n.body);
  n.delay = TextMember(j, "delay", n.delay);
  n.time = TextMember(j, "time", n.time);
  n.repeat = TextMember(j, "repeat", n.repeat);
  // Accepts a number or a quoted one such as " 5 "; a value that is unreadable or outside the
  // int32 range leaves the badge unchanged.
  if (auto it = j.find("badge"); it != j.end()) {
    if (it->is_number_integer()) {
      const long long v = it->get<long long>();
      if (v >= INT32_MIN && v <= INT32_MAX) n.badge = static_cast<int32_t>(v);
    } else if (it->is_string()) {
      bool ok = false;
      const int32_t v = ParseCount(Trim(it->get_ref<const std::string&>()), ok);
      if (ok) n.badge = v;
    }
  }
}

// Only the source texts and the badge are written; the parsed results are worked out again after
// loading.
void to_json(nlohmann::json& j, const ReengagementNotification& n) {
  j = nlohmann::json{{"title", n.title}, {"body", n.body}, {"badge", n.badge},
                     {"delay", n.delay}, {"time", n.time}, {"repeat", n.repeat}};
}

}  // namespace Tidekit::Notifications
