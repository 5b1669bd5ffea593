// Numbers in the texts the SDK writes (log lines, attribution parameters)
// read as the value's own digits: 0.0008, not 8e-04.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/analytics/EventKey.h"
#include "sdk/analytics/LogAnalyticsAdapter.h"

namespace {

using Tidekit::Analytics::NumberText;

// Small values stay in plain notation down to 0.00001. At 1e-7 and at 1e20 the text changes to an
// exponent with a capital E, a sign and two digits.
TEST(NumberText, DoublesAndFloatsReadAsTheirValue) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.0008, "0.0008"}, {0.012, "0.012"},  {0.02, "0.02"}, {22.916667, "22.916667"}, {0, "0"},
      {-0.5, "-0.5"},     {1e-5, "0.00001"}, {3, "3"},       {1e-7, "1E-07"},          {1e20, "1E+20"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  // Widened to double, 0.0008f is no longer exactly 0.0008, so the digits must come from the float
  // itself.
  EXPECT_EQ(NumberText(0.0008f), "0.0008");
  EXPECT_EQ(NumberText(1.0f), "1");
}

TEST(NumberText, TheLogAdapterWritesARevenueAsItsDigits) {
  engine::ScopedLogCapture log;
  Tidekit::Analytics::LogAnalyticsAdapter adapter;
  adapter.SendEvent(Tidekit::Analytics::DefaultEventKeys::PaidAdRevenue(), 0.0008, std::string("USD"),
                    std::string("Banner"), std::string("LocalAdNetwork"));
  // One substring covers both parameters, so their order counts as well as the number's text.
  EXPECT_EQ(log.sink().CountContaining("value=0.0008, currency=USD"), 1);
  EXPECT_EQ(log.sink().CountContaining("e-04"), 0);
}

}  // namespace
