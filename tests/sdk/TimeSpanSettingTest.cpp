/*
 * Checks a time span stored as a unit and an amount: its conversion to seconds and text, its JSON
 * forms, and what remains when the JSON is bad. ReadJsonField reports a refusal by its result,
 * while from_json keeps the old span and logs a warning. The manager settings read such spans as
 * single fields, so one bad span leaves its neighbours readable. The last test covers the limits
 * of the text form.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/remote_config/RemoteConfigManager.h"
#include "sdk/services/RateManager.h"
#include "sdk/services/TimeSpanSetting.h"

using Tidekit::TimeSpanSetting;
using Unit = TimeSpanSetting::Unit;

TEST(TimeSpanSetting, ConvertsByUnitAndReadsItsJsonForms) {
  EXPECT_DOUBLE_EQ(TimeSpanSetting(Unit::Weeks, 1).TotalSeconds(), 604800);
  EXPECT_DOUBLE_EQ(TimeSpanSetting(Unit::Days, 1.5f).TotalSeconds(), 129600);
  EXPECT_DOUBLE_EQ(TimeSpanSetting(Unit::Milliseconds, 250).TotalSeconds(), 0.25);
  // One and a half days is 129600 seconds, written as one day, a dot and twelve hours. The
  // seven-digit fraction, as in the next line, appears only when it is not zero.
  EXPECT_EQ(TimeSpanSetting(Unit::Days, 1.5f).ToString(), "1.12:00:00");
  EXPECT_EQ(TimeSpanSetting(Unit::Milliseconds, 250).ToString(), "00:00:00.2500000");

  TimeSpanSetting s;
  from_json(nlohmann::json::parse(R"({"unit": "Minutes", "amount": 2})"), s);
  EXPECT_DOUBLE_EQ(s.TotalSeconds(), 120);
  // The number 2 selects hours, so the amount 2 left from the line before gives 2 * 3600 = 7200.
  from_json(nlohmann::json::parse(R"({"unit": 2})"), s);  // amount kept
  EXPECT_DOUBLE_EQ(s.TotalSeconds(), 7200);

  // An unknown unit keeps the whole setting (not its amount with the old
  // unit), with a warning that says what was kept.
  engine::ScopedLogCapture log;
  // The warning prints the parsed object, whose keys nlohmann::json sorts, so "amount" comes
  // before "unit" there although the input has them the other way round.
  from_json(nlohmann::json::parse(R"({"unit": "Fortnights", "amount": 9})"), s);
  EXPECT_DOUBLE_EQ(s.TotalSeconds(), 7200);
  EXPECT_TRUE(log->Contains(R"(TimeSpanSetting is not readable ({"amount":9,"unit":"Fortnights"}); kept 02:00:00)"))
      << ::testing::PrintToString(log->Lines());
}

TEST(TimeSpanSetting, AnUnreadableFormIsRefusedWholeAndLeavesTheSettingAsItWas) {
  const char* const unreadable[] = {
      R"({"unit": "Fortnights"})",
      R"({"unit": 6})",
      R"({"unit": -1})",
      R"({"unit": 2.5})",
      R"({"unit": true})",
      R"({"unit": null, "amount": 3})",
      R"({"unit": "Hours", "amount": "ten"})",
      R"({"unit": "Weeks", "amount": 1e300})",  // beyond a float
      R"("5 Seconds")",
      R"([4, 5])",
      R"(null)",
  };
  for (const char* text : unreadable) {
    SCOPED_TRACE(text);
    // Starting from two days makes a partial read visible: for {"unit": "Hours", "amount": "ten"},
    // taking the good unit alone would leave two hours.
    TimeSpanSetting s(Unit::Days, 2);
    EXPECT_FALSE(Tidekit::ReadJsonField(nlohmann::json::parse(text), s));
    EXPECT_EQ(s.unit, Unit::Days);
    EXPECT_FLOAT_EQ(s.amount, 2);
  }
}

// The managers' settings read their spans field by field: a bad span keeps
// that field's default, names it, and costs none of the other fields.
TEST(TimeSpanSetting, ASettingsFileWithABadSpanKeepsThatSpansDefaultAndReadsTheRest) {
  engine::ScopedLogCapture log;
  Tidekit::Store::Rate::RateManager rate;
  // The bad span comes first, so the values after it show that reading went on.
  // intervalOnPostponed stays at its default of 12 hours.
  from_json(nlohmann::json::parse(R"({"intervalOnPostponed": {"unit": "Fortnights", "amount": 2},
                                      "intervalOnRefused": {"unit": "Days", "amount": 30},
                                      "appStoreId": 42})"),
            rate);
  EXPECT_DOUBLE_EQ(rate.intervalOnPostponed.TotalSeconds(), 12 * 3600);
  EXPECT_DOUBLE_EQ(rate.intervalOnRefused.TotalSeconds(), 30 * 86400);
  EXPECT_EQ(rate.appStoreId, 42);
  EXPECT_TRUE(log->Contains(
      R"(RateManager.intervalOnPostponed is not readable ({"amount":2,"unit":"Fortnights"}); kept its default)"))
      << ::testing::PrintToString(log->Lines());

  Tidekit::RemoteConfig::RemoteConfigManager rc;
  from_json(nlohmann::json::parse(R"({"cacheExpiration": {"unit": 9}, "timeout": {"unit": "Seconds", "amount": 4},
                                      "isABTesting": true})"),
            rc);
  EXPECT_DOUBLE_EQ(rc.cacheExpiration.TotalSeconds(), 12 * 3600);
  EXPECT_DOUBLE_EQ(rc.timeout.TotalSeconds(), 4);
  EXPECT_TRUE(rc.isABTesting);
  EXPECT_TRUE(log->Contains(R"(RemoteConfigManager.cacheExpiration is not readable ({"unit":9}); kept its default)"))
      << ::testing::PrintToString(log->Lines());
}

TEST(TimeSpanSetting, SpansBeyondWhatTicksCountAreWrittenAsTheLongest) {
  struct Case {
    double seconds;
    const char* text;
  };
  // A tick is 100 ns and the count is a signed 64-bit number, so 9223372036854775807 ticks end at
  // 10675199 days 02:48:05.4775807. Larger values and infinities stop there, with the negative end
  // mirrored, because converting them to an integer is undefined. NaN becomes zero, and -90.5 puts
  // one sign before the whole text.
  const Case cases[] = {
      {8888888888888888888888.0, "10675199.02:48:05.4775807"},
      {INFINITY, "10675199.02:48:05.4775807"},
      {-INFINITY, "-10675199.02:48:05.4775807"},
      {-1e30, "-10675199.02:48:05.4775807"},
      {NAN, "00:00:00"},
      {-90.5, "-00:01:30.5000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Tidekit::FormatTimeSpan(c.seconds), c.text) << c.seconds;
  // 1e30 fits a float, so the amount itself is accepted; only the text form is limited.
  EXPECT_EQ(TimeSpanSetting(Unit::Weeks, 1e30f).ToString(), "10675199.02:48:05.4775807");
}
