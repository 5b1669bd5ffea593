// What the page's query string and the browser's language tag give a run.
#include "platform/web/PageQuery.h"

#include <gtest/gtest.h>

#include "platform/web/BrowserPage.h"

namespace {

using platform::web::PageQuery;

TEST(PageQuery, ReadsTheRunsChoices) {
  // The escaped %2F must come back as a slash, and the unknown name "other" must not count as a
  // problem.
  const PageQuery q = PageQuery::Parse("?autoplay=3&seed=1&bench=1&frames=240&remote-config=%2Frc.json&other=x");
  EXPECT_EQ(q.autoplay, 3);
  EXPECT_EQ(q.seed, std::optional<uint64_t>(1));
  EXPECT_TRUE(q.bench);
  EXPECT_EQ(q.benchFrames(), 240);
  EXPECT_EQ(q.remoteConfigUrl, "/rc.json");
  EXPECT_TRUE(q.problems.empty());

  // An empty query is valid: nothing is chosen, and benchFrames() falls back to 600.
  const PageQuery none = PageQuery::Parse("");
  EXPECT_EQ(none.autoplay, 0);
  EXPECT_FALSE(none.seed.has_value());
  EXPECT_FALSE(none.bench);
  EXPECT_EQ(none.benchFrames(), 600);
}

TEST(PageQuery, BadValuesAreIgnoredWithANote) {
  struct Case {
    const char* search;
    int autoplay;
    bool seeded;
  } cases[] = {
      {"?autoplay=-2", 0, false}, {"?autoplay=3x", 0, false}, {"?seed=abc&autoplay=2", 2, false},
      {"?autoplay=", 0, false},   {"?seed=-1", 0, false},
  };
  // Each row holds one bad value, so one note is expected. In "?seed=abc&autoplay=2" the bad seed
  // must not cost the good autoplay.
  for (const Case& c : cases) {
    const PageQuery q = PageQuery::Parse(c.search);
    EXPECT_EQ(q.autoplay, c.autoplay) << c.search;
    EXPECT_EQ(q.seed.has_value(), c.seeded) << c.search;
    EXPECT_EQ(q.problems.size(), 1u) << c.search;
  }
}

TEST(PageQuery, ValuesArePercentDecoded) {
  // Both %20 and + give a space. %2x has a non-hex digit and the last % has nothing after it, so
  // they stay as written.
  EXPECT_EQ(platform::web::DecodeQueryValue("a%20b+c%2x%"), "a b c%2x%");
  EXPECT_EQ(platform::web::DecodeQueryValue("http%3A%2F%2F127.0.0.1%3A8080%2Frc.json"),
            "http://127.0.0.1:8080/rc.json");
}

TEST(BrowserLanguage, TagsSplitIntoLanguageAndRegion) {
  struct Case {
    const char* tag;
    const char* language;
    const char* region;
  } cases[] = {
      {"fr-FR", "fr", "FR"}, {"pt-br", "pt", "BR"}, {"zh-Hant-TW", "zh", "TW"}, {"en", "en", ""},
      {"es-419", "es", ""},  {"", "", ""},          {"de_AT", "de", "AT"},
  };
  // zh-Hant-TW skips its script part, pt-br gets an upper-case region, es-419 gives none for its
  // digits, and de_AT splits at the underscore.
  for (const Case& c : cases) {
    std::string language, region;
    platform::web::SplitLanguageTag(c.tag, &language, &region);
    EXPECT_EQ(language, c.language) << c.tag;
    EXPECT_EQ(region, c.region) << c.tag;
  }
}

}  // namespace
