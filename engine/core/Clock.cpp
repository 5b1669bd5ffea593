/*
 * Converts between calendar fields and a signed count of microseconds since 1970-01-01, and
 * supplies that count from the system or from a clock moved by hand. Parsing, formatting and
 * calendar fields all go through one pair of day conversions. Local time is the UTC count shifted
 * by the zone offset, so the same conversions then yield local fields. Divisions round down so
 * that times before 1970 work too.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

// Days from civil, H. Hinnant's algorithm (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years run from March here, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  // Division truncates towards zero, so negative years are shifted first: -1 falls in era -1, not
  // 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Months from March repeat a 153-day pattern every five; April gives (153 + 2) / 5 = 31 days
  // before it.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 becomes year 1969, era 4, day 135080 of it: 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil. Day 11016 gives era 4, year 399 of it and day 365 of that year,
// which is 29 February 2000.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out leap days so that dividing by 365 is exact. On an era's last day,
  // 146096, they leave 145999, giving year 399 and not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// Rounds down where plain division rounds towards zero: -1 by 1000000 gives -1. b must not be
// zero.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

// Checks no ranges; a day past the month's end runs on, so 31 February 2023 becomes 3 March.
DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
  return {secs * 1000000};
}

DateTime DateTime::FromUnixSeconds(double seconds) { return {std::llround(seconds * 1e6)}; }

std::optional<DateTime> DateTime::ParseCompact(std::string_view t) {
  // Exactly 14 digits, YYYYMMDDhhmmss, which lets num read fixed positions without further checks.
  if (t.size() != 14) return std::nullopt;
  for (char c : t)
    if (c < '0' || c > '9') return std::nullopt;
  auto num = [&](size_t pos, size_t len) {
    int v = 0;
    for (size_t i = pos; i < pos + len; ++i) v = v * 10 + (t[i] - '0');
    return v;
  };
  int y = num(0, 4), mo = num(4, 2), d = num(6, 2), h = num(8, 2), mi = num(10, 2), s = num(12, 2);
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
  DateTime dt = FromCivil(y, mo, d, h, mi, s);
  // An impossible date has rolled into the next month, so its day no longer matches.
  if (dt.ToCivil().day != d) return std::nullopt;  // 31 February and the like
  return dt;
}

DateTime::Civil DateTime::ToCivil() const {
  int64_t secs = FloorDiv(micros, 1000000);
  // Never negative, thanks to the floor: micros of -1 gives second -1 and micro 999999, the last
  // instant of 1969.
  int micro = static_cast<int>(micros - secs * 1000000);
  int64_t days = FloorDiv(secs, 86400);
  int64_t rem = secs - days * 86400;
  Civil c{};
  CivilFromDays(days, c.year, c.month, c.day);
  c.hour = static_cast<int>(rem / 3600);
  c.minute = static_cast<int>((rem % 3600) / 60);
  c.second = static_cast<int>(rem % 60);
  c.micro = micro;
  return c;
}

// Drops the microseconds. For years 0 to 9999 ParseCompact reads the result back.
std::string DateTime::FormatCompact() const {
  Civil c = ToCivil();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
  return buf;
}

std::string DateTime::FormatIso() const {
  Civil c = ToCivil();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
  return buf;
}

int DateTime::DayOfWeek() const {
  // Adding 7 before the last remainder keeps it positive: day -1 gives (-1 + 7 + 4) % 7 = 3, a
  // Wednesday. Sunday is 0.
  int64_t days = FloorDiv(micros, 86400LL * 1000000);
  // 1970-01-01 was a Thursday (4).
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

DateTime DateTime::Date() const {
  int64_t day = 86400LL * 1000000;
  return {FloorDiv(micros, day) * day};
}

DateTime SystemClock::UtcNow() const {
  auto now = std::chrono::system_clock::now();
  return {std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count()};
}

DateTime SystemClock::Now() const {
  DateTime utc = UtcNow();
  // The offset is looked up for this very instant, so daylight saving time is followed.
  std::time_t t = static_cast<std::time_t>(FloorDiv(utc.micros, 1000000));
  std::tm local{};
  localtime_r(&t, &local);
  return {utc.micros + static_cast<int64_t>(local.tm_gmtoff) * 1000000};
}

// Has no fixed starting point; only differences between readings mean something.
double SystemClock::MonotonicSeconds() const {
  auto now = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(now.time_since_epoch()).count();
}

ManualClock::ManualClock(DateTime utcStart, int utcOffsetSeconds)
    : utcMicros_(utcStart.micros), offset_(utcOffsetSeconds) {}

DateTime ManualClock::Now() const { return {utcMicros_.load() + static_cast<int64_t>(offset_.load()) * 1000000}; }
DateTime ManualClock::UtcNow() const { return {utcMicros_.load()}; }
double ManualClock::MonotonicSeconds() const { return static_cast<double>(monotonicMicros_.load()) / 1e6; }

void ManualClock::Advance(double seconds) {
  std::lock_guard lock(advanceMutex_);
  double exact = seconds * 1e6 + residueMicros_;
  int64_t d = std::llround(exact);
  // Carries the rounding error on, so small steps add up: three steps of 0.4 microseconds move the
  // clock by 0, 1 and 0.
  residueMicros_ = exact - static_cast<double>(d);
  utcMicros_.fetch_add(d);
  // A negative step turns UTC back, but the monotonic time never goes backwards.
  if (d > 0) monotonicMicros_.fetch_add(d);
  if (d <= 0) return;
  std::lock_guard listening(listenersMutex_);
  // Listeners see the new time, as it is stored first. They run under both locks, so they must not
  // add or remove listeners or call Advance.
  for (auto& [id, listener] : listeners_) listener();
}

int ManualClock::AddMoveListener(std::function<void()> listener) const {
  std::lock_guard lock(listenersMutex_);
  const int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

// Waits for a round of calls on another thread to finish, so the listener does not run after this
// returns. An unknown id is ignored.
void ManualClock::RemoveMoveListener(int id) const {
  std::lock_guard lock(listenersMutex_);
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// Takes local time and stores UTC. Monotonic time stays put and no listener is called.
void ManualClock::SetNow(DateTime local) {
  utcMicros_.store(local.micros - static_cast<int64_t>(offset_.load()) * 1000000);
}

}  // namespace engine
