#include <gtest/gtest.h>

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
