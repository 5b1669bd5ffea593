// Dotted version numbers as the forced-update check compares them.
#include <gtest/gtest.h>

#include "sdk/services/StoreManager.h"

namespace {

using Tidekit::Store::DottedVersion;
using Tidekit::Store::StoreManager;

// Parts are compared as numbers, so 1.10.0 is newer than 1.9.9 although it sorts earlier as text.
// Spaces around the whole version are accepted.
TEST(VersionComparisonTest, ComparesPartByPartWithMissingPartsAsZero) {
  struct Case {
    const char* app;
    const char* min;
    bool older;
  } cases[] = {
      {"1.2.0", "1.2.0", false},    {"1.1.9", "1.2.0", true}, {"1.10.0", "1.9.9", false},   {"1.2", "1.2.0", false},
      {"1.2.0", "1.2", false},      {"1.2", "1.2.1", true},   {"2.0", "1.99.99.99", false}, {" 1.3.0 ", "1.3.1", true},
      {"1.2.3.4", "1.2.3.5", true}, {"0.9", "1.0", true},
  };
  for (const Case& c : cases) {
    // An empty result means that a text could not be read, so it is ruled out before the value is
    // used.
    auto older = StoreManager::IsOlderThan(c.app, c.min);
    ASSERT_TRUE(older.has_value()) << c.app << " vs " << c.min;
    EXPECT_EQ(*older, c.older) << c.app << " vs " << c.min;
  }
}

// A version has two to four parts of digits only, so "1" and "1.2.3.4.5" both fail.
TEST(VersionComparisonTest, TextsThatAreNotDottedVersionsAreRefused) {
  for (const char* text : {"", "1", "1.", ".1", "1..2", "1.2.3.4.5", "v1.2", "1.2-beta", "1.-2", "1.2 .3", "abc"})
    EXPECT_FALSE(DottedVersion::Parse(text).has_value()) << text;
  EXPECT_FALSE(StoreManager::IsOlderThan("1.2.0", "soon").has_value());
}

}  // namespace
