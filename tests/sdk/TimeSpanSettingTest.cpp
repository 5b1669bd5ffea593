#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "sdk/services/TimeSpanSetting.h"

using Tidekit::TimeSpanSetting;
using Unit = TimeSpanSetting::Unit;

TEST(TimeSpanSetting, ConvertsByUnitAndReadsItsJsonForms) {
  EXPECT_DOUBLE_EQ(TimeSpanSetting(Unit::Weeks, 1).TotalSeconds(), 604800);
  EXPECT_DOUBLE_EQ(TimeSpanSetting(Unit::Days, 1.5f).TotalSeconds(), 129600);
  EXPECT_DOUBLE_EQ(TimeSpanSetting(Unit::Milliseconds, 250).TotalSeconds(), 0.25);
  EXPECT_EQ(TimeSpanSetting(Unit::Days, 1.5f).ToString(), "1.12:00:00");
  EXPECT_EQ(TimeSpanSetting(Unit::Milliseconds, 250).ToString(), "00:00:00.2500000");

  TimeSpanSetting s;
  from_json(nlohmann::json::parse(R"({"unit": "Minutes", "amount": 2})"), s);
  EXPECT_DOUBLE_EQ(s.TotalSeconds(), 120);
  from_json(nlohmann::json::parse(R"({"unit": 2})"), s);  // amount kept
  EXPECT_DOUBLE_EQ(s.TotalSeconds(), 7200);
  EXPECT_THROW(from_json(nlohmann::json::parse(R"({"unit": "Fortnights"})"), s), std::invalid_argument);
}

TEST(TimeSpanSetting, SpansBeyondWhatTicksCountAreWrittenAsTheLongest) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {
      {8888888888888888888888.0, "10675199.02:48:05.4775807"},
      {INFINITY, "10675199.02:48:05.4775807"},
      {-INFINITY, "-10675199.02:48:05.4775807"},
      {-1e30, "-10675199.02:48:05.4775807"},
      {NAN, "00:00:00"},
      {-90.5, "-00:01:30.5000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Tidekit::FormatTimeSpan(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(TimeSpanSetting(Unit::Weeks, 1e30f).ToString(), "10675199.02:48:05.4775807");

  // An amount no float holds is refused like an unknown unit; the setting is kept.
  TimeSpanSetting s(Unit::Days, 2);
  EXPECT_THROW(from_json(nlohmann::json::parse(R"({"unit": "Weeks", "amount": 1e300})"), s), std::invalid_argument);
  EXPECT_DOUBLE_EQ(s.TotalSeconds(), 2 * 86400);
}
