// The number text of util/NumberText reads and writes the same on every
// target (this file is also built into the browser build's tests, run under
// node): shortest digits that read back, decimal between 1e-4 and 1e16,
// fixed and scientific layouts of the same digits, and the standard
// functions' errors.
#include "util/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using OstrinUtilities::FromChars;
using OstrinUtilities::ToChars;

// Formats with the two-argument form and fails the test on any error. ToChars writes no
// terminating zero, so the string is built from the range up to the returned end.
template <class T>
std::string Text(T value) {
  char buf[64];
  auto [end, ec] = ToChars(buf, buf + sizeof buf, value);
  EXPECT_EQ(ec, std::errc());
  return std::string(buf, end);
}

template <class T>
std::string Text(T value, std::chars_format format) {
  // The longest text asked for here is 1e20 in fixed form, 21 characters, so 64 leaves ample room.
  char buf[64];
  auto [end, ec] = ToChars(buf, buf + sizeof buf, value, format);
  EXPECT_EQ(ec, std::errc());
  return std::string(buf, end);
}

TEST(OstrinNumberText, ShortestTextOfDoublesAndFloats) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.0008, "0.0008"},
      {100000, "100000"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {0, "0"},
      {1e-5, "1e-05"},
      {1e16, "1e+16"},
      {1e15, "1000000000000000"},
      {123456789012.0, "123456789012"},
      {22.916667, "22.916667"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.value;
  // A float is formatted as a float: widened to double, 0.1f would need the digits
  // 0.10000000149011612 to read back.
  EXPECT_EQ(Text(0.1f), "0.1");
  EXPECT_EQ(Text(3.4028235e38f), "3.4028235e+38");
  EXPECT_EQ(Text(42), "42");
  EXPECT_EQ(Text(-7LL), "-7");
}

TEST(OstrinNumberText, FixedAndScientificLayOutTheShortestDigits) {
  struct Case {
    double value;
    const char* fixed;
    const char* scientific;
  } cases[] = {
      {0.0008, "0.0008", "8e-04"},
      {1e-7, "0.0000001", "1e-07"},
      {1e20, "100000000000000000000", "1e+20"},
      {-12.5, "-12.5", "-1.25e+01"},
      {0, "0", "0e+00"},
      {1234.5678, "1234.5678", "1.2345678e+03"},
  };
  // Both layouts start from the same digits, so a row that fails in one column only points at that
  // layout and not at the digits.
  for (const Case& c : cases) {
    EXPECT_EQ(Text(c.value, std::chars_format::fixed), c.fixed) << c.value;
    EXPECT_EQ(Text(c.value, std::chars_format::scientific), c.scientific) << c.value;
  }
  // Checks that the float width also survives the overload that takes a format, since both
  // overloads widen the value to double on the way.
  EXPECT_EQ(Text(0.0008f, std::chars_format::fixed), "0.0008");
}

TEST(OstrinNumberText, EveryShortestTextReadsBackToTheSameValue) {
  // The list takes in the smallest normal and the largest finite double, where a digit too few
  // would read back as another value or out of range.
  for (double v : {0.1, 1.0 / 3.0, 2.2250738585072014e-308, 1.7976931348623157e308, -0.0008, 6.02214076e23}) {
    double back = 0;
    const std::string t = Text(v);
    auto r = FromChars(t.data(), t.data() + t.size(), back);
    EXPECT_EQ(r.ec, std::errc()) << t;
    EXPECT_EQ(back, v) << t;
  }
  // 16777217 is 2^24 + 1, which a float can't hold; the literal is already rounded to 16777216
  // before the loop, so the comparison is still exact.
  for (float v : {0.1f, 1.0f / 3.0f, 16777217.0f, -3.5e-20f}) {
    float back = 0;
    const std::string t = Text(v);
    FromChars(t.data(), t.data() + t.size(), back);
    EXPECT_EQ(back, v) << t;
  }
}

TEST(OstrinNumberText, ReadingStopsAndFailsAsTheStandardFunctionsDo) {
  struct Case {
    const char* text;
    std::errc ec;
    size_t consumed;
    double value;  // the value after the call (7 when it is left alone)
  } cases[] = {
      {"2.5", std::errc(), 3, 2.5},
      {"2.5kg", std::errc(), 3, 2.5},
      {"1e400", std::errc::result_out_of_range, 5, 7},
      {"-1e400", std::errc::result_out_of_range, 6, 7},
      {"abc", std::errc::invalid_argument, 0, 7},
      {"", std::errc::invalid_argument, 0, 7},
      {"+1", std::errc::invalid_argument, 0, 7},
      {" 1", std::errc::invalid_argument, 0, 7},
      {"inf", std::errc(), 3, std::numeric_limits<double>::infinity()},
  };
  for (const Case& c : cases) {
    // Starting from 7, which no row's text spells, shows whether a failed call wrote to the value.
    double value = 7;
    const std::string text = c.text;
    auto r = FromChars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(r.ec, c.ec) << c.text;
    // For invalid_argument the returned pointer isn't checked, so the 0 in those rows is only a
    // filler.
    if (c.ec != std::errc::invalid_argument) {
      EXPECT_EQ(static_cast<size_t>(r.ptr - text.data()), c.consumed) << c.text;
    }
    EXPECT_EQ(value, c.value) << c.text;
  }
  int n = 0;
  const std::string whole = "123";
  // An int takes the std::from_chars branch of FromChars, not the fast_float one.
  EXPECT_EQ(FromChars(whole.data(), whole.data() + whole.size(), n).ec, std::errc());
  EXPECT_EQ(n, 123);
}

TEST(OstrinNumberText, ATooSmallBufferIsRefused) {
  char buf[4];
  // 0.123456 needs 8 characters and the buffer has 4; the length is compared before anything is
  // copied.
  auto r = ToChars(buf, buf + sizeof buf, 0.123456);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
}

}  // namespace
