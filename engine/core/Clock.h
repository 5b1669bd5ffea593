#pragma once
// Wall-clock time, injected. No code reads the system clock directly: a
// SystemClock serves window runs, a ManualClock serves tests and headless
// simulations (advanced by the frame loop, readable from any thread).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// A calendar time to the microsecond, without a zone of its own: a local
/// time where the system speaks of local times, a UTC time where of UTC.
struct DateTime {
  int64_t micros = 0;  ///< microseconds since 1970-01-01 00:00:00 of its own reckoning

  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static DateTime FromUnixSeconds(double seconds);
  /// Reads "yyyyMMddHHmmss"; nothing on any other text.
  static std::optional<DateTime> ParseCompact(std::string_view text);

  struct Civil {
    int year, month, day, hour, minute, second, micro;
  };
  [[nodiscard]] Civil ToCivil() const;
  /// "yyyyMMddHHmmss".
  [[nodiscard]] std::string FormatCompact() const;
  /// "yyyy-MM-dd HH:mm:ss".
  [[nodiscard]] std::string FormatIso() const;
  [[nodiscard]] double UnixSeconds() const { return static_cast<double>(micros) / 1e6; }
  /// 0 Sunday ... 6 Saturday.
  [[nodiscard]] int DayOfWeek() const;
  /// Midnight of the same day.
  [[nodiscard]] DateTime Date() const;
  /// The first and the last moment a DateTime stands for: 0001-01-01
  /// 00:00:00 and 9999-12-31 23:59:59.999999.
  static constexpr int64_t MinMicros = -62135596800LL * 1000000;
  static constexpr int64_t MaxMicros = 253402300800LL * 1000000 - 1;
  /// To the nearest microsecond (4.35 s is 4350000 us, not 4349999). A sum
  /// beyond the years 1 to 9999 (a delay of 15248000 weeks, an infinite
  /// one) stays at the end of that range; not a number adds nothing.
  [[nodiscard]] DateTime AddSeconds(double s) const {
    const double target = static_cast<double>(micros) + s * 1e6;
    if (std::isnan(target)) return *this;
    if (target >= static_cast<double>(MaxMicros)) return {std::max(micros, MaxMicros)};
    if (target <= static_cast<double>(MinMicros)) return {std::min(micros, MinMicros)};
    return {micros + std::llround(s * 1e6)};
  }
  [[nodiscard]] DateTime AddDays(double d) const { return AddSeconds(d * 86400.0); }
  /// Seconds from `other` to this.
  [[nodiscard]] double SecondsSince(const DateTime& other) const {
    return static_cast<double>(micros - other.micros) / 1e6;
  }
  // The defaulted comparison's own literal 0 is taken for a null pointer.
  friend auto operator<=>(const DateTime&, const DateTime&) = default;  // NOLINT(modernize-use-nullptr)
};

class Clock {
 public:
  virtual ~Clock() = default;
  /// Local wall-clock time.
  [[nodiscard]] virtual DateTime Now() const = 0;
  /// The same instant in UTC.
  [[nodiscard]] virtual DateTime UtcNow() const = 0;
  /// Monotonic seconds since some fixed start, for measuring delays.
  [[nodiscard]] virtual double MonotonicSeconds() const = 0;
  /// Local time minus UTC, in seconds.
  [[nodiscard]] int UtcOffsetSeconds() const { return static_cast<int>((Now().micros - UtcNow().micros) / 1000000); }
  /// Whether monotonic time passes with real time. A clock that moves only
  /// when told calls its move listeners after each move (on the thread that
  /// moves it), so a thread waiting for a time on it can sleep until then
  /// instead of polling. A listener must not add or remove listeners.
  [[nodiscard]] virtual bool MovesByItself() const { return true; }
  // By value: a clock that moves by itself keeps the listener.
  // NOLINTNEXTLINE(performance-unnecessary-value-param)
  virtual int AddMoveListener(std::function<void()> /*listener*/) const { return 0; }
  /// After it returns the listener is not running and is not called again.
  virtual void RemoveMoveListener(int /*id*/) const {}
};

class SystemClock final : public Clock {
 public:
  [[nodiscard]] DateTime Now() const override;
  [[nodiscard]] DateTime UtcNow() const override;
  [[nodiscard]] double MonotonicSeconds() const override;
};

/// A clock that moves only when told. Thread-safe.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(DateTime utcStart = DateTime::FromCivil(2026, 1, 1, 9, 0, 0), int utcOffsetSeconds = 0);
  [[nodiscard]] DateTime Now() const override;
  [[nodiscard]] DateTime UtcNow() const override;
  [[nodiscard]] double MonotonicSeconds() const override;
  void Advance(double seconds);
  /// Sets local time; UTC follows with the same offset.
  void SetNow(DateTime local);
  void SetUtcOffset(int seconds) { offset_.store(seconds); }
  [[nodiscard]] bool MovesByItself() const override { return false; }
  int AddMoveListener(std::function<void()> listener) const override;
  void RemoveMoveListener(int id) const override;

 private:
  std::atomic<int64_t> utcMicros_;
  std::atomic<int64_t> monotonicMicros_{0};
  std::atomic<int> offset_;
  // Advance carries what is left below a microsecond, so frames of 1/60 s
  // add up to exactly a minute in 3600 frames.
  std::mutex advanceMutex_;
  double residueMicros_ = 0;
  mutable std::mutex listenersMutex_;
  mutable std::vector<std::pair<int, std::function<void()>>> listeners_;  // guarded by listenersMutex_
  mutable int nextListener_ = 1;                                          // guarded by listenersMutex_
};

}  // namespace engine
