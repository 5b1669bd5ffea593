/*
 * Pins down DateTime, a count of microseconds around the 1970 epoch, and ManualClock, which moves
 * only when told to. The tests go from text to value and back, then through calendar sums, local
 * time against UTC, and the two ends of the supported range. Dates before 1970 recur because their
 * counts are negative, where division that rounds toward zero would land on the wrong day or
 * second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Clock.h"

using namespace engine;

TEST(Clock, CompactFormatRoundTrips) {
  struct Case {
    DateTime time;
    const char* compact;
    const char* iso;
  };
  // The rows cover a leap day, one second before the epoch (minus 1'000'000 micros), and the day
  // after 29 February in a century year that is a leap year.
  const Case cases[] = {
      {DateTime::FromCivil(2026, 1, 1, 9, 0, 0), "20260101090000", "2026-01-01 09:00:00"},
      {DateTime::FromCivil(2024, 2, 29, 23, 59, 59), "20240229235959", "2024-02-29 23:59:59"},
      {DateTime::FromCivil(1969, 12, 31, 23, 59, 59), "19691231235959", "1969-12-31 23:59:59"},
      {DateTime::FromCivil(2000, 3, 1), "20000301000000", "2000-03-01 00:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.time.FormatCompact(), c.compact);
    EXPECT_EQ(c.time.FormatIso(), c.iso);
    auto parsed = DateTime::ParseCompact(c.compact);
    ASSERT_TRUE(parsed) << c.compact;
    EXPECT_EQ(*parsed, c.time);
  }
  // Sub-second parts are dropped by the format, not rounded up.
  EXPECT_EQ(DateTime::FromCivil(2026, 1, 1, 9, 0, 59).AddSeconds(0.999).FormatCompact(), "20260101090059");
}

TEST(Clock, CompactParseRefusesAnythingElse) {
  // The last rows with a letter, space or sign are 14 characters long, so a length check alone
  // would let them through. A lenient number parser would also accept the leading space and the
  // minus.
  const char* bad[] = {
      "",
      "2026010109000",    // 13 digits
      "202601010900000",  // 15 digits
      "20261301090000",   // month 13
      "20260001090000",   // month 0
      "20260230090000",   // 30 February
      "20230229120000",   // 29 February of a common year
      "20260100090000",   // day 0
      "20260101240000",   // hour 24
      "20260101096000",   // minute 60
      "20260101090060",   // second 60
      "2026010109000a",
      " 2026010109000",
      "-2026010109000",
      "2026-01-01 09:0",
  };
  for (const char* text : bad) EXPECT_FALSE(DateTime::ParseCompact(text)) << '"' << text << '"';
}

TEST(Clock, CalendarArithmetic) {
  DateTime t = DateTime::FromCivil(2026, 1, 1, 9, 0, 0);
  // Days count from Sunday as 0.
  EXPECT_EQ(t.DayOfWeek(), 4);  // a Thursday
  EXPECT_EQ(DateTime::FromCivil(1969, 12, 31).DayOfWeek(), 3);
  EXPECT_EQ(t.Date(), DateTime::FromCivil(2026, 1, 1));
  EXPECT_EQ(DateTime::FromCivil(1969, 12, 31, 12).Date(), DateTime::FromCivil(1969, 12, 31));
  EXPECT_EQ(t.AddDays(31).FormatCompact(), "20260201090000");
  // 4.35 has no exact binary form, yet the sum must come to the exact microsecond.
  EXPECT_EQ(t.AddSeconds(4.35).micros - t.micros, 4'350'000);
  EXPECT_DOUBLE_EQ(t.AddSeconds(-90).SecondsSince(t), -90.0);
  EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime::FromCivil(1970, 1, 1));
}

TEST(Clock, ManualClockKeepsLocalTimeAndUtcApart) {
  // The constructor takes UTC and an offset in seconds: 09:00 plus nine hours reads 18:00 locally.
  // SetNow below takes local time instead, so 12:00 becomes 03:00 UTC.
  ManualClock clock(DateTime::FromCivil(2026, 1, 1, 9, 0, 0), 9 * 3600);
  EXPECT_EQ(clock.Now().FormatCompact(), "20260101180000");
  EXPECT_EQ(clock.UtcNow().FormatCompact(), "20260101090000");
  EXPECT_EQ(clock.UtcOffsetSeconds(), 9 * 3600);

  clock.Advance(1.5);
  EXPECT_DOUBLE_EQ(clock.MonotonicSeconds(), 1.5);
  clock.SetNow(DateTime::FromCivil(2026, 6, 1, 12, 0, 0));
  EXPECT_EQ(clock.UtcNow().FormatCompact(), "20260601030000");
  // Turning the wall clock back does not turn back the monotonic seconds.
  clock.Advance(-60);
  EXPECT_EQ(clock.Now().FormatCompact(), "20260601115900");
  EXPECT_DOUBLE_EQ(clock.MonotonicSeconds(), 1.5);
}

TEST(Clock, AddingBeyondTheCalendarStopsAtItsEnds) {
  const DateTime t = DateTime::FromCivil(2026, 1, 1, 9, 0, 0);
  const DateTime last{DateTime::MaxMicros};
  const DateTime first{DateTime::MinMicros};
  struct Case {
    double seconds;
    DateTime expected;
  };
  // The first row is about 9.22199e18 micros, which still fits in 64 bits; adding the 1.767e15 of
  // t is what would overflow. So the sum has to be limited, not just the amount added. NaN leaves
  // the time unchanged.
  const Case cases[] = {
      {15248000.0 * 7 * 86400, last},  // "15248000 w"
      {1e300, last},
      {INFINITY, last},
      {-1e300, first},
      {-INFINITY, first},
      {NAN, t},
  };
  for (const Case& c : cases) EXPECT_EQ(t.AddSeconds(c.seconds), c.expected) << c.seconds;
  EXPECT_EQ(last.FormatCompact(), "99991231235959");
  EXPECT_EQ(first.FormatCompact(), "00010101000000");
  // Date goes back to midnight of the last day, and two more days run past the end again, giving
  // the same limit.
  EXPECT_EQ(last.AddSeconds(1).Date().AddSeconds(86400 * 2), last) << "the end stays the end";
}
